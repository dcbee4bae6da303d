#pragma once

#include "print/pdf_page_format.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>
#include <stdexcept>
#include <utility>

// What the system's printing service can do here.
struct PrintingCapabilities {
    bool canListPrinters = false;
    bool directPrint = false; // print to a named printer without a dialog
    bool canShare = false;    // hand a PDF to the user to keep
    bool canRaster = false;   // turn PDF pages into pictures
};

// A printer as the printing service reports it.
struct PrinterRecord {
    QString url;  // identifies the printer to the service
    QString name; // shown to the user; the url when the service reports none
    std::optional<QString> model = {};
    std::optional<QString> location = {};
    std::optional<QString> comment = {};
    bool isDefault = false;
    bool isAvailable = true;
    // The dots per inch its pictures are drawn at (0: not known); read with the list, so that printing asks the
    // printing system nothing before the job goes out.
    double dotsPerInch = 0;
};

// The service could not do what was asked (unreadable PDF, spooler refusal).
class PrintingServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// What became of a print or share: done, or handed to a queue that holds it (a paused printer), or not done. A job
// not done or held says why in a sentence in the user's language, which the screen shows and the console keeps; a
// job the user cancelled (a dialog closed) says nothing.
struct PrintOutcome {
    enum class State { done, held, notDone };
    State state = State::notDone;
    QString reason;

    static PrintOutcome succeeded() { return {State::done, {}}; }
    static PrintOutcome heldBecause(QString why) { return {State::held, std::move(why)}; }
    static PrintOutcome failedBecause(QString why) { return {State::notDone, std::move(why)}; }
    static PrintOutcome cancelled() { return {}; }
    // The printing system has the job (held or not).
    bool taken() const { return state != State::notDone; }
    explicit operator bool() const { return taken(); }
};

// A PDF to print. identicalPages says that all its pages are known to be one and the same picture (a run
// of copies): the printer then renders the first page once and repeats it. repeatsPageBefore says so of single
// pages (a picture printed again): such a page shows the very picture of the page before it and is not rendered
// again. photographs says that its pages are photographs, whose pictures are deflated at zlib's default level.
struct PdfPrintJob {
    PdfPrintJob(QByteArray pdf = {}, bool identicalPages = false) : pdf(std::move(pdf)), identicalPages(identicalPages)
    {
    }

    QByteArray pdf;
    bool identicalPages = false;
    QList<bool> repeatsPageBefore; // by page; a page past its end repeats nothing
    bool photographs = false;

    // Whether the page shows the very picture of the page before it.
    bool repeatsPreviousPage(int page) const
    {
        return page > 0 && (identicalPages || repeatsPageBefore.value(page));
    }
};

// Gives the PDF to print once the paper is known (size and printable margins in points, and the dots per inch
// its printer's pictures are drawn at).
using PdfLayoutCallback = std::function<PdfPrintJob(const PdfPageFormat &paper)>;
// Receives page pictures one after another; returning false stops the sequence.
using PdfRasterSink = std::function<bool(const QImage &page)>;

// The system's printing service: printers, printing and PDF rasterising. Calls return when done and may come
// from a worker thread (a screen's print job), a dialog being shown on the main thread meanwhile; a print or
// share reports whether it succeeded.
class PrintingService {
public:
    virtual ~PrintingService() = default;

    virtual PrintingCapabilities capabilities() = 0;
    // Raises PrintingServiceError when the list cannot be read.
    virtual QList<PrinterRecord> listPrinters() = 0;
    // Renders the given pages (all when none are given) at `dpi` in page order; pages that do not
    // exist are skipped. Raises PrintingServiceError for a PDF that cannot be read.
    virtual void rasterisePdf(const QByteArray &pdf, double dpi, const std::optional<QList<int>> &pages,
                              const PdfRasterSink &onPage) = 0;
    // Lets the user keep the PDF under the suggested file name.
    virtual PrintOutcome sharePdf(const QByteArray &pdf, const QString &fileName) = 0;
    // The system print dialog, starting on a page of `format`; prints what `onLayout` returns for the paper
    // chosen: the page set in the dialog, else a printer's own paper (as a direct print takes it) or, printing to a
    // file, `format`.
    virtual PrintOutcome layoutPdf(const PdfPageFormat &format, const QString &jobName, const PdfLayoutCallback &onLayout) = 0;
    // Prints without a dialog on the printer's own paper and settings; `format` is only a suggestion.
    virtual PrintOutcome directPrintPdf(const PrinterRecord &printer, const PdfPageFormat &format, const QString &jobName,
                                const PdfLayoutCallback &onLayout) = 0;
    // The paper a direct print to the printer goes on; none for a printer the service does not know.
    virtual std::optional<PdfPageFormat> directPrintPaper(const PrinterRecord &printer) = 0;
    // The printer's own page of settings as the print system gives it; none where it gives none.
    virtual std::optional<QUrl> printerSettingsPage(const PrinterRecord &printer) = 0;
};
