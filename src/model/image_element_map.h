#pragma once

#include "model/label_json.h"

#include <QString>

// The colour settings of an "image" element (a sticker too). Its picture's address is read apart: it can be
// megabytes of embedded data.
struct ImageSettings {
    QString imageSimpleFilter;
    // Slider values on 0..1 (0.5 neutral), clamped, before their offsets.
    double brightness = 0.5;
    double contrast = 0.5;
    double saturation = 0.5;
    double brightnessOffset = 0;
    double contrastOffset = 0;
    double saturationOffset = 0;
    bool isSticker = false;

    // Slider plus offset, clamped to 0..1: the values the colour filter uses.
    double effectiveBrightness() const;
    double effectiveContrast() const;
    double effectiveSaturation() const;
};

ImageSettings readImageSettings(const Json &element);
