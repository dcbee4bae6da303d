#pragma once

#include "model/label_json.h"
#include "print/label_pdf_copies.h"
#include "print/print_route.h"
#include "print/printing_service.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The print preview's settings as the user left them; texts are read only when printing.
struct LabelPrintSettings {
    Json labelData;
    QString labelName;
    QList<PrinterRecord> printers;
    std::optional<PrinterRecord> printer;
    QString copiesText = QStringLiteral("1");
    QString hOffsetText = QStringLiteral("0");
    QString vOffsetText = QStringLiteral("0");
    bool landscape = false;
    bool customLayout = false;
    double customElementScale = 1.0;
    // The chosen printer's paper as the preview read it, where it did: a print judges the label against it at once
    // instead of asking the print system again (and the print system then has only the job to wait for).
    std::optional<PdfPageFormat> paper;
};

// A whole number (optional sign, hexadecimal after "0x") clamped to 1..999; 1 when unreadable.
int parsePrintCopies(const QString &text);
// Millimetres as a real number; 0 when unreadable.
double parsePrintOffsetMm(const QString &text);
// The job's file name, a bare file name whatever the label's name holds; "label.pdf" when nothing of the name
// is left.
QString labelPrintFileName(const QString &labelName);
// The label with the dialog's offsets added to its own; the custom layout prints at its content scale,
// the adaptive one at scale 1 whatever the label carries.
Json labelPrintData(const LabelPrintSettings &settings);
// The page format sent with the job: landscape exchanges the sides, portrait is never wider than tall.
PdfPageFormat labelPrintPageFormat(const Json &printData, bool landscape);

// The paper the job of these settings goes on where it is printed directly: the chosen printer's own (or, in place
// of a WPS PDF printer, Microsoft's). None where the job keeps its own pages (shared, or through the system print
// dialog, which starts on them) or the service does not know the printer. Asks the printing service.
std::optional<PdfPageFormat> labelPrintPaper(PrintingService &service, const LabelPrintSettings &settings);
// Whether the job's label lies turned on `paper` (none: on the job's own page), as the layout onto the paper lays
// it: a landscape label does, but where the paper is the label's own unturned size. Raises what reading the label
// raises.
bool labelPrintLiesTurned(const LabelPrintSettings &settings, const std::optional<PdfPageFormat> &paper);

// Why the job of these settings cannot go out on `paper`, a printer's paper that takes sizes of their own where the
// label prints at its own size (a roll, a printer of custom sizes only): the label is wider than the roll, no size
// the printer takes holds the label's page, or the printer's dots across the label are past the most a picture may
// hold. A sentence in the user's
// language naming the label, its size and the printer's limit; none where the label fits (any paper of fixed size
// takes it, as large as fits). Raises what reading the label raises.
std::optional<QString> labelPrintRefusal(const LabelPrintSettings &settings, const PdfPageFormat &paper);

// Where the job's label lies on `paper` (none: the job's own page, as through the system print dialog) where that paper
// is not the label's own page: the paper and the label strip's box on it. Raises what reading the label raises.
std::optional<LabelStripOnPaper> labelPrintStripOnPaper(const LabelPrintSettings &settings,
                                                        const std::optional<PdfPageFormat> &paper);

// Builds the job and sends it by its route, logging each decision. What the service reported; not done, saying
// why, for a label the chosen printer cannot take (checked before anything is drawn); not done and silent when
// `stillOpen` turns false between the long steps. Raises what building the label picture raises.
PrintOutcome confirmLabelPrint(PrintingService &service, const LabelPrintSettings &settings,
                               const std::function<bool()> &stillOpen);
