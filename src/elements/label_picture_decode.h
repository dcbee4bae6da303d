#pragma once

#include "elements/label_pictures_kept.h"
#include "model/picture_reader.h"

#include <QImage>
#include <QSize>
#include <QString>

// What the header of a picture tells before it is decoded: why it cannot be read where that shows already, and what
// a decoder may hold while it reads it (an SVG's size takes its whole document: none is told for one).
struct LabelPictureHeader {
    PictureReadFault fault = PictureReadFault::None;
    bool svg = false;
    QSize size;
    double bytes = 0;
};
// Read on the window's thread, for the picture the store keeps under `key` (a data address gives its header from its
// first bytes).
LabelPictureHeader readLabelPictureHeader(const QString &key, const LabelPictureSource &source);

// A picture as a decode gives it: the image at the size asked for, the picture's own size and what reading it whole
// takes, or why it could not be read.
struct LabelPictureDecoded {
    QImage image;
    QSize size;
    double readingBytes = 0;
    bool svg = false;
    PictureReadFault fault = PictureReadFault::None;
};
// Decodes the picture kept under `key` for the places, at least `atLeast` large; on any thread.
LabelPictureDecoded decodeLabelPicture(const QString &key, const LabelPictureSource &source,
                                       const LabelPictureDraws &draws, QSize atLeast);
