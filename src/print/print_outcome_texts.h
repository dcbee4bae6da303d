#pragma once

#include <QSizeF>
#include <QString>

// The sentences, in the user's language, that say why a print did not go out or waits; the preview shows them and
// the console keeps them.

// The printer is no longer known to the print system (removed since it was listed).
QString printerGoneSentence(const QString &printer);
// The printer's queue refuses jobs.
QString printerRejectingSentence(const QString &printer);
// The printer is paused: the job waits in its queue.
QString printerPausedSentence(const QString &printer);
// The print system holds the job (a hold asked for it or by the queue's defaults): it waits in the queue until
// released.
QString printJobHeldSentence(const QString &printer);
// The print system did not take the job, in its own words.
QString printJobNotTakenSentence(const QString &printer, const QString &why);
// The file printed to could not be written.
QString printFileNotWrittenSentence(const QString &path);
// A page of `pagePoints` is larger than the largest size of its own the printer takes.
QString pageDoesNotFitSentence(const QString &printer, const QSizeF &pagePoints, const QSizeF &largestPoints);
// The label, `labelMm` on the page, is longer or wider than the printer takes.
QString labelDoesNotFitSentence(const QString &label, const QSizeF &labelMm, const QString &printer,
                                const QSizeF &largestPoints);
// The label (its strip of columns), `widthMm` across the roll as it is printed, is wider than the roll.
QString labelWiderThanRollSentence(const QString &label, double widthMm, const QString &printer, double rollMm);
// The label cannot be printed one pixel a dot of the printer: its picture at the printer's dots, `dots`, would be
// past the most a picture may have.
QString labelTooManyDotsSentence(const QString &label, const QSizeF &labelMm, const QString &printer, double dpi,
                                 const QSizeF &dots);
