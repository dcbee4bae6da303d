#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFont;

// A caption over a picture, as the add-text dialog gives it: alignments 0 left/top, 1 centre, 2 right/bottom;
// offsets in percent of the picture's width and height; the font size and the preview width it was seen at.
struct ImageCaption {
    QString text;
    double fontSize = 20;
    int horizontalAlign = 1;
    int verticalAlign = 1;
    int horizontalOffset = 0;
    int verticalOffset = 0;
    double previewWidth = 400;
};

// How a caption seen in a preview `previewWidth` wide grows onto a picture `pictureWidth` pixels wide.
struct CaptionScale {
    double scale;    // picture pixels per preview pixel, 0.05..200
    double fontPx;   // the caption's pixel size, 8..4000
    double marginPx; // the margin around the caption
};
CaptionScale captionScale(int pictureWidth, double previewWidth, double fontSize);

// The caption's font (weight 500) at a pixel size.
QFont captionFont(double pixelSize);

// The picture at `path` with the caption drawn in at its own resolution, as PNG; none for a blank caption or a
// picture that cannot be read.
std::optional<QByteArray> composeImageWithTextPng(const QString &path, const ImageCaption &caption);
