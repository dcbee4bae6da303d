/*
 * Takes a label from the print settings, partly still typed text, to a print outcome.
 * confirmLabelPrint merges the settings into one JSON, refuses a label that a known paper cannot
 * take, builds the job and lets kRoutes decide whether it is shared, shown in the system dialog or
 * sent straight to a printer. On the dialog and direct routes a callback lays the job onto the
 * paper reported to it. The functions that tell paper, turn and strip position ahead of printing
 * use the same labelPrintData and route choice, and must keep doing so to agree with what is
 * printed.
 */
#include "print/label_print_confirm.h"

#include "model/map_readers.h"
#include "print/label_capture_bands.h"
#include "print/label_export_canvas.h"
#include "print/label_export_error.h"
#include "print/label_on_paper.h"
#include "print/label_pdf_copies.h"
#include "print/print_log.h"
#include "print/print_outcome_texts.h"
#include "print/roll_cut.h"
#include "services/label_file_name.h"

#include <algorithm>
#include <cmath>

// Reads decimal or 0x text with an optional sign and clamps it to 1..999: " +3 " gives 3, "0x1F"
// gives 31, "5000" gives 999, and "-5" gives 1. Text that is no number gives 1, and so does a
// number too long for 64 bits, since its conversion fails before the clamp.
int parsePrintCopies(const QString &text)
{
    QString digits = text.trimmed();
    bool negative = false;
    if (digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-'))) {
        negative = digits.startsWith(QLatin1Char('-'));
        digits.remove(0, 1);
    }
    int base = 10;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        digits.remove(0, 2);
    }
    // toLongLong would take a second sign or blanks; only digits of the base are a number here.
    bool ok = !digits.isEmpty();
    for (const QChar c : digits)
        ok = ok
             && (base == 16 ? QStringLiteral("0123456789abcdefABCDEF").contains(c) : c.isDigit() && c.unicode() < 128);
    const qlonglong value = ok ? digits.toLongLong(&ok, base) : 0;
    if (!ok)
        return 1;
    return static_cast<int>(std::clamp<qlonglong>(negative ? -value : value, 1, 999));
}

double parsePrintOffsetMm(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0.0;
}

QString labelPrintFileName(const QString &labelName)
{
    return labelFileBaseName(labelName, QStringLiteral("label")) + QStringLiteral(".pdf");
}

Json labelPrintData(const LabelPrintSettings &settings)
{
    // The typed offsets are added to the label's own: an hOffset of 2 with "1.5" typed gives 3.5.
    // The sum is read from the settings and written to a copy, so repeated calls do not pile the
    // offsets up.
    Json data = settings.labelData;
    writeNumber(data, "hOffset",
                readNumber(settings.labelData, "hOffset", 0) + parsePrintOffsetMm(settings.hOffsetText));
    writeNumber(data, "vOffset",
                readNumber(settings.labelData, "vOffset", 0) + parsePrintOffsetMm(settings.vOffsetText));
    // Without a custom layout the key is removed rather than left alone, so that a scale stored in
    // the label does not change the print.
    if (settings.customLayout)
        writeNumber(data, "elementContentScale", settings.customElementScale);
    else
        data.erase("elementContentScale");
    return data;
}

PdfPageFormat labelPrintPageFormat(const Json &printData, bool landscape)
{
    const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(printData);
    PdfPageFormat format{expanded.width, expanded.height, {}};
    // Turned at most once, even when both conditions hold: 200 x 100 becomes 100 x 200 with or
    // without landscape, while 100 x 200 becomes 200 x 100 only for landscape. This is the format
    // handed to direct printing; the dialog starts on jobPageFormat instead.
    if (landscape || format.width > format.height)
        format = format.transposed();
    return format;
}

namespace {

void logConfirm(const QString &text)
{
    printNoticeLine(QStringLiteral("[LabelPrintConfirm] ") + text);
}

// What confirmLabelPrint does for a route; several routes share one action and differ only in
// their log line.
enum class RouteAction { share, systemDialog, directToMicrosoftPdf, directToChosen, singleCopies };

struct RouteTraits {
    PrintRoute route;
    const char *logLine;
    RouteAction action;
};

// Each PrintRoute needs a row here, because traitsOf dereferences the search result without
// testing for the end. The multiCopy line ends in "=" since the length of the single PDF is
// appended once that is built.
constexpr RouteTraits kRoutes[] = {
    {PrintRoute::shareVirtual, "path=sharePdf virtual", RouteAction::share},
    {PrintRoute::layoutOnly, "path=layoutPdf layoutOnly", RouteAction::systemDialog},
    {PrintRoute::wpsFallback, "path=layoutPdf wps fallback", RouteAction::systemDialog},
    {PrintRoute::wpsToMicrosoft, "path=directPrintPdf wps->ms", RouteAction::directToMicrosoftPdf},
    {PrintRoute::notDirect, "path=layoutPdf default", RouteAction::systemDialog},
    {PrintRoute::noPrinter, "path=layoutPdf default", RouteAction::systemDialog},
    {PrintRoute::multiCopy, "path=directPrintPdf multiCopy singleLen=", RouteAction::singleCopies},
    {PrintRoute::single, "path=directPrintPdf single", RouteAction::directToChosen},
};

const RouteTraits &traitsOf(PrintRoute route)
{
    return *std::find_if(std::begin(kRoutes), std::end(kRoutes),
                         [route](const RouteTraits &t) { return t.route == route; });
}

// The page the job's pages have: the label's own, turned for landscape where the job turned it. The system print
// dialog starts on it, so that a file printed there is the label's size.
PdfPageFormat jobPageFormat(const LabelPrintJob &job, const PdfPageFormat &expanded)
{
    return job.pages ? job.pages->page : expanded;
}

} // namespace

std::optional<PdfPageFormat> labelPrintPaper(PrintingService &service, const LabelPrintSettings &settings)
{
    // Copies play no part in where the job goes, only in how often.
    const PrintRoute route = choosePrintRoute(settings.printer, settings.printers, service.capabilities(), true, 1);
    // Only the direct actions know their paper beforehand; sharing has none and the dialog's is
    // still to be picked, so both give none. The dereferences rely on choosePrintRoute naming a
    // direct route only where the printer it needs exists.
    switch (traitsOf(route).action) {
    case RouteAction::directToMicrosoftPdf:
        return service.directPrintPaper(*microsoftPrintToPdfPrinter(settings.printers));
    case RouteAction::directToChosen:
    case RouteAction::singleCopies: return service.directPrintPaper(*settings.printer);
    case RouteAction::share:
    case RouteAction::systemDialog: break;
    }
    return std::nullopt;
}

bool labelPrintLiesTurned(const LabelPrintSettings &settings, const std::optional<PdfPageFormat> &paper)
{
    const Json printData = labelPrintData(settings);
    const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(printData);
    const PdfPageFormat jobPage = settings.landscape ? expanded.transposed() : expanded;
    // With a paper, the roll cut is applied first, so the turn is judged on the area the label
    // will really get. Without one, the job's own page stands in for it, already transposed for
    // landscape.
    return labelLiesTurnedOnPaper(printData, settings.landscape,
                                  (paper ? labelPaperCut(printData, settings.landscape, *paper).paper : jobPage).printableArea());
}

std::optional<LabelStripOnPaper> labelPrintStripOnPaper(const LabelPrintSettings &settings,
                                                        const std::optional<PdfPageFormat> &paper)
{
    // None therefore has two meanings for the caller: no paper is known, or the job's pages pass
    // through unchanged.
    if (!paper)
        return std::nullopt;
    return labelStripOnPaper(labelPrintData(settings), settings.landscape, *paper);
}

namespace {

// The name the label's sentences give it: the one it was opened under, else its own, else "label".
QString labelShownName(const LabelPrintSettings &settings)
{
    // A name of blanks only counts as missing, here and for the label's own name.
    if (!settings.labelName.trimmed().isEmpty())
        return settings.labelName.trimmed();
    const QString own = readText(settings.labelData, "name").trimmed();
    return own.isEmpty() ? QStringLiteral("label") : own;
}

} // namespace

// Gives the sentence to show when the label cannot be printed, or none when it can. The checks run
// from the plainest cause to the finest: wider than the roll, no medium of the needed size, too
// many dots to draw. The first that applies is the one reported.
std::optional<QString> labelPrintRefusal(const LabelPrintSettings &settings, const PdfPageFormat &paper)
{
    // Only printers that take custom sizes are judged; for other papers, or with no printer
    // chosen, the label is not refused here.
    if (!paper.takesCustomSizes || !settings.printer)
        return std::nullopt;
    const Json printData = labelPrintData(settings);
    // The paper the label goes on (a roll cut at its length); the job's own page where that page passes through, or
    // where the printer has no paper of a size of its own (custom sizes only).
    const LabelPageOnPaper onPaper = labelPageOnPaper(printData, settings.landscape, paper);
    const bool ownSize = onPaper.passesThrough;
    const QSizeF page = ownSize ? onPaper.jobPage : onPaper.paper.size();
    const QSizeF labelMm(LabelExportCanvas::totalStripWidthMm(printData), LabelExportCanvas::totalHeightMm(printData));
    const QString printer = settings.printer->name;
    // Widths are compared in points but told in millimetres, hence the divisions.
    if (const std::optional<double> across = labelWidthPastRoll(printData, settings.landscape, paper))
        return labelWiderThanRollSentence(labelShownName(settings), *across / kPointsPerMm, printer,
                                          paper.width / kPointsPerMm);
    // A page within the tolerance of the reported paper needs no custom medium; one of another
    // size must be found among those the printer accepts.
    if (!samePageSize(page, paper.size()) && !customMediumFor(paper, page, kSamePageSizePt))
        return labelDoesNotFitSentence(labelShownName(settings), labelMm, printer, paper.customSizes->largest);
    // A paper that declares no resolution is judged at the default one. At 300 dots an inch a
    // millimetre takes 300 / 25.4 = 11.81 dots; dividing by the export pixels in a millimetre
    // gives the ratio used for the size in the sentence.
    const double dpi = paper.dotsPerInch > 0 ? paper.dotsPerInch : kLabelPrintDpi;
    // Drawn at its own size (on a roll cut at its length too), the label's picture is one pixel a printer dot.
    if ((ownSize || onPaper.cutAtLabel) && !labelDrawnOnePixelADot(printData, dpi))
        return labelTooManyDotsSentence(labelShownName(settings), labelMm, printer, dpi,
                                        labelPictureSizeUnbounded(printData, dpi / 25.4 / LabelExportCanvas::kPixelsPerMm));
    return std::nullopt;
}

// Asks stillOpen before work starts, after each drawing of the label and before the single copy is
// drawn, so a closed confirmation ends as cancelled with nothing handed to the service. Once a
// print call has been made it is not asked again, not even between single copies.
PrintOutcome confirmLabelPrint(PrintingService &service, const LabelPrintSettings &settings,
                               const std::function<bool()> &stillOpen)
{
    const int copies = parsePrintCopies(settings.copiesText);
    const QString fileName = labelPrintFileName(settings.labelName);
    const Json printData = labelPrintData(settings);
    if (!stillOpen())
        return PrintOutcome::cancelled();
    // A label the chosen printer cannot take is refused before anything is drawn.
    const std::optional<PdfPageFormat> paper = settings.paper ? settings.paper : labelPrintPaper(service, settings);
    // When the paper is still unknown, as for the dialog, the refusal waits until the callback is
    // given one.
    if (paper) {
        if (const std::optional<QString> refusal = labelPrintRefusal(settings, *paper)) {
            logConfirm(QStringLiteral("refused ") + *refusal);
            return PrintOutcome::failedBecause(*refusal);
        }
    }
    const PdfPageFormat expanded = LabelExportCanvas::pdfPageFormatWithPrintOffset(printData);
    const PdfPageFormat format = labelPrintPageFormat(printData, settings.landscape);
    // Drawn for the chosen printer's dots; the paper it goes on gets it drawn anew where they differ (a printer
    // picked in the system dialog).
    const double dpi = settings.printer && settings.printer->dotsPerInch > 0 ? settings.printer->dotsPerInch
                                                                              : kLabelPrintDpi;
    const LabelPrintJob job = buildLabelPrintJobPdf(service, printData, settings.landscape, copies, dpi);
    if (!stillOpen())
        return PrintOutcome::cancelled();
    const PrintingCapabilities capabilities = service.capabilities();
    logConfirm(
        QStringLiteral("printer=%1 landscape=%2 mergedOk=%3 copies=%4 expandedFmt w=%5 h=%6 format w=%7 h=%8 "
                       "labelFinalLen=%9 canShare=%10 directPrint=%11 canRaster=%12")
            .arg(settings.printer ? settings.printer->name : QStringLiteral("null"), logBool(settings.landscape),
                 logBool(job.mergedOk), QString::number(copies), logReal(expanded.width), logReal(expanded.height),
                 logReal(format.width), logReal(format.height), QString::number(job.pdf.size()))
            .arg(logBool(capabilities.canShare), logBool(capabilities.directPrint), logBool(capabilities.canRaster)));

    // A paper chosen in the system print dialog is judged as the chosen printer's is.
    const PdfLayoutCallback onPaper = [&service, job, printData, settings](const PdfPageFormat &paper) {
        // Job, data and settings are captured by value, so the callback does not lean on this
        // function's locals; the service is captured by reference and must outlive it.
        const QMarginsF &m = paper.margins;
        logConfirm(QStringLiteral("onLayout paper w=%1 h=%2 mLTRB=%3,%4,%5,%6 labelFinalLen=%7")
                       .arg(logReal(paper.width), logReal(paper.height), logReal(m.left()), logReal(m.top()),
                            logReal(m.right()), logReal(m.bottom()), QString::number(job.pdf.size())));
        // The callback has to return a job, so a refusal leaves it as an exception carrying the
        // sentence.
        if (const std::optional<QString> refusal = labelPrintRefusal(settings, paper))
            throw LabelExportError(refusal->toStdString());
        return PdfPrintJob(composeLabelPdfOntoSystemPaper(service, job, printData, paper),
                           job.identicalPages.has_value());
    };
    // Chosen with the real copy count and merge result, unlike in labelPrintPaper, so a job whose
    // copies could not be put into one document can take a route of its own here.
    const RouteTraits &route =
        traitsOf(choosePrintRoute(settings.printer, settings.printers, capabilities, job.mergedOk, copies));
    const QString routeLine = QString::fromLatin1(route.logLine);
    if (route.action != RouteAction::singleCopies) // its line carries the single PDF's length
        logConfirm(routeLine);
    switch (route.action) {
    // The shared file is the job's PDF as built: no paper is involved, so the layout callback is
    // not passed.
    case RouteAction::share: return service.sharePdf(job.pdf, fileName);
    case RouteAction::systemDialog: return service.layoutPdf(jobPageFormat(job, expanded), fileName, onPaper);
    case RouteAction::directToMicrosoftPdf:
        return service.directPrintPdf(*microsoftPrintToPdfPrinter(settings.printers), format, fileName, onPaper);
    case RouteAction::directToChosen: return service.directPrintPdf(*settings.printer, format, fileName, onPaper);
    case RouteAction::singleCopies: break;
    }

    if (!stillOpen())
        return PrintOutcome::cancelled();
    // The single label, turned for landscape as far as the service allows.
    const LabelPrintJob single = buildLabelPrintJobPdf(service, printData, settings.landscape, 1, dpi);
    if (!stillOpen())
        return PrintOutcome::cancelled();
    logConfirm(routeLine + QString::number(single.pdf.size()));
    // Holds its own copy of the single job, which is laid onto the paper each time the callback is
    // asked.
    const PdfLayoutCallback onPaperSingle = [&service, single, printData](const PdfPageFormat &paper) {
        logConfirm(QStringLiteral("onLayoutSingle paper w=%1 h=%2 singleLen=%3")
                       .arg(logReal(paper.width), logReal(paper.height), QString::number(single.pdf.size())));
        return composeLabelPdfOntoSystemPaper(service, single, printData, paper);
    };
    // Every copy is tried; the first that did not print says why.
    PrintOutcome outcome = PrintOutcome::succeeded();
    // A copy that fails does not stop the loop, so the outcome can report a failure although other
    // copies were printed.
    for (int copy = 0; copy < copies; ++copy) {
        const PrintOutcome printed = service.directPrintPdf(*settings.printer, format, fileName, onPaperSingle);
        // Not taken outranks held, and held outranks done; within a rank the earlier outcome
        // stays. Done, held, failed, failed ends with the third copy's outcome, and a held copy
        // after a failed one changes nothing.
        const bool worse = printed.taken() ? printed.state == PrintOutcome::State::held
                                                 && outcome.state == PrintOutcome::State::done
                                           : outcome.taken();
        if (worse)
            outcome = printed;
    }
    return outcome;
}
