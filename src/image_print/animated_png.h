#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>

// One frame of an animation and how long it shows, in milliseconds.
struct AnimationFrame {
    QImage image;
    int delayMs = 0;
};

// PNG bytes of a picture with Qt's encoder at compression level 6.
QByteArray encodePngLevel6(const QImage &image);
// An animated PNG of frames of one size: each frame encoded by Qt, its image data wrapped in APNG chunks. A
// single frame gives a plain PNG. Empty when a frame cannot be encoded.
QByteArray encodeAnimatedPng(const QList<AnimationFrame> &frames);
