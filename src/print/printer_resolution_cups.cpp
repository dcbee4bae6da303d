#include "print/printer_resolution.h"

#ifdef QEMBRA_HAS_CUPS

#include <cups/cups.h>
#include <cups/ppd.h>

#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

namespace {

// A connection of its own for each question, given up after a few seconds: a printing system that does not
// answer costs the job its exact dots, never the job.
constexpr int kAnswerWithinMs = 5000;

struct Dest {
    std::unique_ptr<http_t, void (*)(http_t *)> http{nullptr, httpClose};
    std::unique_ptr<cups_dest_t, void (*)(cups_dest_t *)> dest{nullptr, [](cups_dest_t *d) { cupsFreeDests(1, d); }};
    std::unique_ptr<cups_dinfo_t, void (*)(cups_dinfo_t *)> info{nullptr, cupsFreeDestInfo};
};

// The queue and what CUPS says it supports; none for a queue CUPS does not know.
std::optional<Dest> findDest(const QString &printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    Dest found;
    found.http.reset(httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kAnswerWithinMs,
                                  nullptr));
    if (!found.http)
        return std::nullopt;
    httpSetTimeout(found.http.get(), kAnswerWithinMs / 1000.0, nullptr, nullptr);
    found.dest.reset(cupsGetNamedDest(found.http.get(), printerName.toUtf8().constData(), nullptr));
    if (found.dest)
        found.info.reset(cupsCopyDestInfo(found.http.get(), found.dest.get()));
    if (!found.info)
        return std::nullopt;
    return found;
}

} // namespace

// CUPS answers with the queue's "printer-resolution-default": the PPD's DefaultResolution, or what a
// driverless printer reports of itself.
std::optional<int> printerDeclaredDotsPerInch(const QString &printerName)
{
    const std::optional<Dest> found = findDest(printerName);
    if (!found)
        return std::nullopt;
    ipp_attribute_t *resolution =
        cupsFindDestDefault(found->http.get(), found->dest.get(), found->info.get(), "printer-resolution");
    if (!resolution || ippGetValueTag(resolution) != IPP_TAG_RESOLUTION)
        return std::nullopt;
    int down = 0;
    ipp_res_t units = IPP_RES_PER_INCH;
    const int across = ippGetResolution(resolution, 0, &down, &units);
    if (across <= 0)
        return std::nullopt;
    return units == IPP_RES_PER_CM ? int(std::lround(across * 2.54)) : across;
}

namespace {

// Runs `read` on the printer's PPD, marked with its defaults; none where the printer has no PPD.
template <class Result>
std::optional<Result> fromPpd(http_t *http, const QString &printerName,
                              const std::function<std::optional<Result>(ppd_file_t *)> &read)
{
    // CUPS keeps its PPD interface for drivers that have one, marked as going.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    const char *copy = cupsGetPPD2(http, printerName.toUtf8().constData());
    if (!copy)
        return std::nullopt;
    std::optional<Result> result;
    if (ppd_file_t *ppd = ppdOpenFile(copy)) {
        ppdMarkDefaults(ppd);
        result = read(ppd);
        ppdClose(ppd);
    }
#pragma GCC diagnostic pop
    unlink(copy);
    return result;
}

// The size of the PPD's default page, as the spooler's filters lay pages on it: CUPS names a driver's size by the
// nearest standard one (283 × 425 points as 100 × 150 mm), which may be most of a point off.
std::optional<QSizeF> ppdDefaultPagePoints(http_t *http, const QString &printerName)
{
    return fromPpd<QSizeF>(http, printerName, [](ppd_file_t *ppd) -> std::optional<QSizeF> {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
        const ppd_size_t *size = ppdPageSize(ppd, nullptr);
#pragma GCC diagnostic pop
        // A printer of custom sizes only has no medium of its own.
        if (size && size->width > 0 && size->length > 0 && std::strcmp(size->name, "Custom") != 0)
            return QSizeF(size->width, size->length);
        return std::nullopt;
    });
}

// A length the PPD reader holds in single precision, as the driver wrote it: the shortest decimal that reads back as
// the same single-precision number.
double asDriverWrites(float value)
{
    char text[32];
    const std::to_chars_result written = std::to_chars(text, text + sizeof text - 1, value);
    *written.ptr = '\0';
    return std::strtod(text, nullptr);
}

} // namespace

std::optional<QSizeF> printerDeclaredMediumPoints(const QString &printerName)
{
    const std::optional<Dest> found = findDest(printerName);
    if (found) {
        if (const std::optional<QSizeF> ppd = ppdDefaultPagePoints(found->http.get(), printerName))
            return ppd;
    }
    cups_size_t size{};
    if (!found || !cupsGetDestMediaDefault(found->http.get(), found->dest.get(), found->info.get(), 0, &size)
        || size.width <= 0 || size.length <= 0)
        return std::nullopt;
    // Hundredths of a millimetre.
    constexpr double pointsPerHundredth = 72.0 / 2540.0;
    return QSizeF(size.width * pointsPerHundredth, size.length * pointsPerHundredth);
}

std::optional<PageSizeRange> printerDeclaredCustomSizes(const QString &printerName)
{
    const std::optional<Dest> found = findDest(printerName);
    if (!found)
        return std::nullopt;
    return fromPpd<PageSizeRange>(found->http.get(), printerName, [](ppd_file_t *ppd) -> std::optional<PageSizeRange> {
        if (!ppd->variable_sizes || ppd->custom_max[0] <= 0 || ppd->custom_max[1] <= 0)
            return std::nullopt;
        return PageSizeRange{QSizeF(asDriverWrites(ppd->custom_min[0]), asDriverWrites(ppd->custom_min[1])),
                             QSizeF(asDriverWrites(ppd->custom_max[0]), asDriverWrites(ppd->custom_max[1]))};
    });
}
#endif
