#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>

// A photo-like JPEG (4000 × 3000 pixels unless told, quality 90): a colour gradient with fine noise, so encoders
// and decoders have detail to work on.
inline QByteArray benchPhotoJpeg(QSize size = {4000, 3000})
{
    QImage photo(size, QImage::Format_RGB32);
    {
        QPainter painter(&photo);
        QLinearGradient sky(0, 0, size.width(), size.height());
        sky.setColorAt(0, QColor(40, 90, 200));
        sky.setColorAt(0.5, QColor(230, 200, 120));
        sky.setColorAt(1, QColor(30, 120, 60));
        painter.fillRect(photo.rect(), sky);
    }
    QRandomGenerator noise(7);
    for (int y = 0; y < photo.height(); y += 3) {
        auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            row[x] ^= noise.bounded(16);
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 90);
    return jpeg;
}

// Writes the bytes to a file; false when they could not all be written.
inline bool benchWriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}
