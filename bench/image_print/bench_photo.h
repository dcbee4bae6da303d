#pragma once

#include <QApplication>
#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QDropEvent>
#include <QLinearGradient>
#include <QMimeData>
#include <QPainter>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QWidget>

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

// Drags the folder onto the middle of `target` and drops it there, as a file manager does.
inline void benchDropFolder(QWidget *target, const QString &folder)
{
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(folder)});
    const QPoint inside = target->rect().center();
    QDragEnterEvent enter(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(inside, Qt::CopyAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
}
