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

// The print system's name of a queue: a queue's instance ("queue/instance") is set up on this computer, and the print
// system knows the queue itself.
QByteArray cupsQueueName(const QString &queue);

// What the print system says of a queue a job is about to go to: it takes jobs and prints them, takes them and holds
// them (the printer is paused), refuses them, or no longer knows the queue; unknown where it does not answer (the
// job is then tried all the same) or there is no such print system here.
enum class PrintQueueState { printing, paused, rejecting, gone, unknown };
PrintQueueState printQueueState(const QString &queue);

// A job handed to the print system: its number there, or 0 with the print system's own words of why it was not
// taken whole (nothing of it stays in the queue).
struct SpooledJob {
    int id = 0;
    QString failure;
};
// Hands the PDF to the queue as one job of that title with the options. Fails where printSystemTakesOwnPdf is false.
SpooledJob spoolPdfJob(const QString &queue, const QString &title, const QByteArray &pdf, const PrintJobOptions &options);
// Whether the print system holds a job it took (pending-held: a hold asked for it, by the queue's defaults or by an
// operator), so that it waits in the queue until released; false where it goes on towards the printer or the print
// system does not answer.
bool spooledJobHeld(int id);
// Takes a job handed over before out of the queue (a later part of the same print failed).
void cancelSpooledJob(const QString &queue, int id);

// The media option of a page of its own size (a label's length cut from a roll, a label on a printer of custom sizes
// only), in points to a ten-thousandth, so that the printing system's medium is the page.
QByteArray customMediaOption(double widthPoints, double heightPoints);
