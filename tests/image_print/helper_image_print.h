#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include "support/scripted_file_dialogs.h"
#include "support/tool_run.h"

#include <memory>

// Writes a PNG of one colour (or the given picture) into `folder` and returns its path.
QString writePicture(const QString &folder, const QString &name, QSize size, QColor colour);
QString writePicture(const QString &folder, const QString &name, const QImage &picture);
// A picture whose every pixel differs from its neighbours, so a wrong crop shows.
QImage patternPicture(QSize size);
// An animated GIF of frames of up to four colours (written without compression tricks: every two pixels the
// code table starts over).
QByteArray animatedGif(const QList<QImage> &frames, int delayCentiseconds);
// Page sizes in points and the page count as pdfinfo reports them.
QList<QSizeF> pdfinfoPageSizes(const QString &pdfPath);
// A page rendered by pdftoppm at `dpi`.
QImage pdftoppmPage(const QString &pdfPath, int page, int dpi);
// The first picture stored in a PDF, as pdfimages takes it out, without resampling.
QImage pdfimagesFirstPicture(const QString &pdfPath);

// The open dialog of a user who picks the given files.
std::unique_ptr<ScriptedDialogs> pickingDialogs(QStringList files);
