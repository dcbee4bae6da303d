#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <utility>

// A print job's options as the printing system takes them: name and value ("media", "100x150mm").
using PrintJobOptions = QList<std::pair<QByteArray, QByteArray>>;

// Whether jobs go to the printing system as PDF documents of the program's own (where CUPS prints): a printer then
// gets each page at the exact size of its medium, where Qt's print engine would write it in whole points.
bool printSystemTakesOwnPdf();

// Hands the PDF to the queue as one job of that title with the options; whether the printing system took it whole.
// False where printSystemTakesOwnPdf is.
bool spoolPdfJob(const QString &queue, const QString &title, const QByteArray &pdf, const PrintJobOptions &options);

// The media option of a page of its own size (a label's length cut from a roll, a label on a printer of custom sizes
// only), in points to a ten-thousandth, so that the printing system's medium is the page.
QByteArray customMediaOption(double widthPoints, double heightPoints);
