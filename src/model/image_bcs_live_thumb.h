#pragma once

#include <QString>

// The brightness, contrast and saturation one image element shows while a slider of its form is
// dragged (0..1, 0.5 neutral). A new record replaces the old one on every slider movement.
class ImageBcsLiveThumb {
public:
    ImageBcsLiveThumb(QString id, double brightness, double contrast, double saturation)
        : _id(std::move(id)), _brightness(brightness), _contrast(contrast), _saturation(saturation)
    {
    }

    const QString &id() const { return _id; }
    double brightness() const { return _brightness; }
    double contrast() const { return _contrast; }
    double saturation() const { return _saturation; }

    bool operator==(const ImageBcsLiveThumb &) const = default;

private:
    QString _id;
    double _brightness;
    double _contrast;
    double _saturation;
};
