/*
 * Reads an image element's filter name, its three colour sliders and their offsets out of the
 * element's map, and combines slider and offset when asked.
 */
#include "model/image_element_map.h"

#include "model/map_readers.h"

#include <algorithm>

// A slider without a stored value reads as the neutral 0.5.
static double unitSlider(const Json &element, const char *key)
{
    return std::clamp(readNumber(element, key, 0.5), 0.0, 1.0);
}

// The sum is clamped again because the offset is unbounded: brightness 0.8 with offset 0.4 gives
// 1.0, not 1.2.
double ImageSettings::effectiveBrightness() const
{
    return std::clamp(brightness + brightnessOffset, 0.0, 1.0);
}

double ImageSettings::effectiveContrast() const
{
    return std::clamp(contrast + contrastOffset, 0.0, 1.0);
}

double ImageSettings::effectiveSaturation() const
{
    return std::clamp(saturation + saturationOffset, 0.0, 1.0);
}

ImageSettings readImageSettings(const Json &element)
{
    ImageSettings image;
    image.imageSimpleFilter = readText(element, "imageSimpleFilter", QStringLiteral("none"));
    image.brightness = unitSlider(element, "imageBrightness");
    image.contrast = unitSlider(element, "imageContrast");
    image.saturation = unitSlider(element, "imageSaturation");
    image.brightnessOffset = readNumber(element, "imageBcsOffsetB", 0);
    image.contrastOffset = readNumber(element, "imageBcsOffsetC", 0);
    image.saturationOffset = readNumber(element, "imageBcsOffsetS", 0);
    image.isSticker = readBool(element, "isSticker");
    return image;
}
