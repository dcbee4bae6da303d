/*
 * Talks to CUPS about queues and jobs, and gives the same functions fixed answers where
 * QEMBRA_HAS_CUPS is not defined. A PDF passes through three steps that must come in this order:
 * the job is created with its options, its one document is started, and the bytes are written and
 * finished. A failure after the first step cancels the job, so a returned number stands for a
 * document taken whole. Queue names lose their instance before CUPS sees them.
 */
#include "print/cups_spool.h"

#include "print/points_text.h"

// The numbers carry no unit, which CUPS reads as points.
QByteArray customMediaOption(double widthPoints, double heightPoints)
{
    return "Custom." + pointsText(widthPoints, 4) + "x" + pointsText(heightPoints, 4);
}

// "office/draft" gives "office"; a name without a slash comes back whole.
QByteArray cupsQueueName(const QString &queue)
{
    return queue.section(QLatin1Char('/'), 0, 0).toUtf8();
}

#ifdef QEMBRA_HAS_CUPS

#include <cups/cups.h>

#include <cstdlib>
#include <cstring>
#include <vector>

bool printSystemTakesOwnPdf()
{
    return true;
}

namespace {

// CUPS keeps only the latest error, so this must be read before another CUPS call replaces it.
QString lastCupsError()
{
    return QString::fromUtf8(cupsLastErrorString());
}

} // namespace

PrintQueueState printQueueState(const QString &queue)
{
    cups_dest_t *dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, cupsQueueName(queue).constData(), nullptr);
    // Only a definite "not found" counts as gone; another failure to get the queue leaves its
    // state unknown.
    if (!dest)
        return cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? PrintQueueState::gone : PrintQueueState::unknown;
    const char *accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    const char *state = cupsGetOption("printer-state", dest->num_options, dest->options);
    // Stays the answer when CUPS gives neither option. Refusal is tested before the stopped state,
    // so a queue that is both comes out as rejecting.
    PrintQueueState answer = PrintQueueState::printing;
    if (accepting && std::strcmp(accepting, "false") == 0)
        answer = PrintQueueState::rejecting;
    else if (state && std::atoi(state) == IPP_PSTATE_STOPPED)
        answer = PrintQueueState::paused;
    // The option strings belong to `dest`, so they are compared before it is freed.
    cupsFreeDests(1, dest);
    return answer;
}

SpooledJob spoolPdfJob(const QString &queue, const QString &title, const QByteArray &pdf, const PrintJobOptions &options)
{
    // The entries point into the bytes of `options` without copying them; the casts are there
    // because the CUPS struct has non-const fields.
    std::vector<cups_option_t> cupsOptions;
    for (const auto &[name, value] : options)
        cupsOptions.push_back({const_cast<char *>(name.constData()), const_cast<char *>(value.constData())});
    const QByteArray name = cupsQueueName(queue);
    const QByteArray titleText = title.toUtf8();
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), titleText.constData(), int(cupsOptions.size()),
                                  cupsOptions.data());
    if (job <= 0)
        return {0, lastCupsError()};
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, titleText.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        // Taken before the cancel, which would replace the error text.
        const QString failure = lastCupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return {0, failure};
    }
    constexpr qsizetype chunk = 64 * 1024;
    bool written = true;
    // 150000 bytes go out as 65536, 65536 and 18928; a failed write ends the loop.
    for (qsizetype at = 0; at < pdf.size() && written; at += chunk)
        written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, pdf.constData() + at, size_t(std::min(chunk, pdf.size() - at)))
                  == HTTP_STATUS_CONTINUE;
    // Finishing also ends the request of a failed write; the job is then cancelled.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    if (!(written && finished)) {
        const QString failure = lastCupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, name.constData(), job, 0);
        return {0, failure};
    }
    return {job, {}};
}

bool spooledJobHeld(int id)
{
    ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", 0, "/jobs/%d", id);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", nullptr, "job-state");
    ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
    ipp_attribute_t *state = response ? ippFindAttribute(response, "job-state", IPP_TAG_ENUM) : nullptr;
    const bool held = state && ippGetInteger(state, 0) == IPP_JSTATE_HELD;
    // `state` points into the response, so `held` is worked out first. The request needs no
    // delete, as cupsDoRequest frees it.
    ippDelete(response);
    return held;
}

void cancelSpooledJob(const QString &queue, int id)
{
    cupsCancelJob2(CUPS_HTTP_DEFAULT, cupsQueueName(queue).constData(), id, 0);
}

#else

bool printSystemTakesOwnPdf()
{
    return false;
}

PrintQueueState printQueueState(const QString &)
{
    return PrintQueueState::unknown;
}

// The number 0 marks the failure, as it does for a job CUPS refused.
SpooledJob spoolPdfJob(const QString &, const QString &, const QByteArray &, const PrintJobOptions &)
{
    return {0, QStringLiteral("no print system takes PDF jobs here")};
}

bool spooledJobHeld(int)
{
    return false;
}

void cancelSpooledJob(const QString &, int) {}

#endif
