#include "print/cups_spool.h"

#include "print/points_text.h"

QByteArray customMediaOption(double widthPoints, double heightPoints)
{
    return "Custom." + pointsText(widthPoints, 4) + "x" + pointsText(heightPoints, 4);
}

#ifdef QEMBRA_HAS_CUPS

#include <cups/cups.h>

#include <vector>

bool printSystemTakesOwnPdf()
{
    return true;
}

bool spoolPdfJob(const QString &queue, const QString &title, const QByteArray &pdf, const PrintJobOptions &options)
{
    std::vector<cups_option_t> cupsOptions;
    for (const auto &[name, value] : options)
        cupsOptions.push_back({const_cast<char *>(name.constData()), const_cast<char *>(value.constData())});
    // A queue's instance ("queue/instance") is set up on this computer; the job goes to the queue itself.
    const QByteArray name = queue.section(QLatin1Char('/'), 0, 0).toUtf8();
    const QByteArray titleText = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), titleText.constData(), int(cupsOptions.size()),
                                  cupsOptions.data());
    if (job <= 0)
        return false;
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, titleText.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return false;
    }
    constexpr qsizetype chunk = 64 * 1024;
    bool written = true;
    for (qsizetype at = 0; at < pdf.size() && written; at += chunk)
        written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at, size_t(std::min(chunk, pdf.size() - at)))
                  == HTTP_STATUS_CONTINUE;
    // Finishing also ends the request of a failed write; the job is then cancelled.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (!(written && finished)) {
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return false;
    }
    return true;
}

#else

bool printSystemTakesOwnPdf()
{
    return false;
}

bool spoolPdfJob(const QString &, const QString &, const QByteArray &, const PrintJobOptions &)
{
    return false;
}

#endif
