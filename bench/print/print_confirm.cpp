// 999 copies of a 40 × 30 mm label through the print confirmation and onto a printer that writes a PDF
// file, on label paper and on A4; reports the time and the file's size.
// With --stall [--printer NAME]: 999 copies of the busy label printed from the print preview to a printer of the
// system (default its default printer), as a user presses Print; prints the longest time the window's thread left
// a 10 ms timer waiting until the job was handed over, and how long that took:   longest stall N ms, job M ms
// With --preview-stall label.qbl: the label's print preview opened, until its pages show; prints the longest stall of
// the window's thread meanwhile and how long that took:   longest stall N ms, preview M ms

#include "bench_labels.h"
#include "bench_support.h"
#include "platform/drawing_threads.h"
#include "window_stall.h"
#include "print/label_print_preview_dialog.h"
#include "print/label_print_service.h"
#include "print/label_print_confirm.h"
#include "print/qt_printing_service.h"

#include <QFileInfo>
#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

namespace {

// The system's service, except that a direct print goes to a PDF file on the given paper.
class PdfFilePrintingService : public QtPrintingService {
public:
    PdfFilePrintingService(const QString &path, const QPageSize &paper) : _path(path), _paper(paper) {}

    PrintOutcome directPrintPdf(const PrinterRecord &, const PdfPageFormat &, const QString &jobName,
                                const PdfLayoutCallback &onLayout) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(_path);
        printer.setDocName(jobName);
        printer.setPageSize(_paper);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        return printOnPrinterPaper(printer, onLayout);
    }

private:
    QString _path;
    QPageSize _paper;
};

void BM_Confirm999Copies(benchmark::State &state, bool labelPaper)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("job.pdf");
    PdfFilePrintingService service(path, labelPaper ? QPageSize(QSizeF(40, 30), QPageSize::Millimeter)
                                                    : QPageSize(QPageSize::A4));
    LabelPrintSettings settings;
    settings.labelData = benchLabel("shelf_40x30.qbl");
    settings.labelName = QStringLiteral("Shelf");
    settings.printer = PrinterRecord{QStringLiteral("bench"), QStringLiteral("Bench Printer")};
    settings.printers = {*settings.printer};
    settings.copiesText = QStringLiteral("999");
    for (auto _ : state)
        if (!confirmLabelPrint(service, settings, [] { return true; }))
            state.SkipWithError("the job was not printed");
    state.counters["pdf_bytes"] = static_cast<double>(QFileInfo(path).size());
}
BENCHMARK_CAPTURE(BM_Confirm999Copies, label_paper, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_Confirm999Copies, a4, false)->Unit(benchmark::kMillisecond)->UseRealTime();

int printFromThePreview()
{
    QWidget window;
    window.resize(1000, 700);
    window.show();
    bool closed = false;
    LabelPrintService::openPrintPreview(&window, benchLabel("busy_100x150.qbl"), QStringLiteral("Busy"),
                                        [&](std::optional<LabelFailureMessage>) { closed = true; });
    LabelPrintPreviewDialog *dialog = nullptr;
    waitForEvents([&] { return (dialog = window.findChild<LabelPrintPreviewDialog *>()) && !dialog->printersLoading(); },
                  60000);
    if (!dialog || !dialog->selectedPrinter()) {
        std::fprintf(stderr, "no print preview with a printer\n");
        return 1;
    }
    dialog->copiesInput()->setText(QStringLiteral("999"));
    const QString printer = dialog->selectedPrinter()->name;
    settleEvents(500);

    WindowStall stall;
    QElapsedTimer job;
    job.start();
    dialog->confirmButton()->click();
    waitForEvents([&] { return closed || dialog->confirmButton()->isEnabled(); }, 1200000);
    const qint64 jobMs = job.elapsed();
    stall.stop();
    std::printf("longest stall %lld ms, job %lld ms (%s, 999 copies%s)\n", static_cast<long long>(stall.longestMs()),
                static_cast<long long>(jobMs), qPrintable(printer), closed ? "" : ", not printed");
    return closed ? 0 : 1;
}

// The preview of the label opened as Ctrl+P opens it, from its opening until its pages show: the longest time the
// window's thread left a 10 ms timer waiting meanwhile, and how long the preview took.
int openThePreview(const QString &labelPath)
{
    QWidget window;
    window.resize(1280, 800);
    window.show();
    const Json label = readLabelFile(labelPath);
    settleEvents(500);
    bool closed = false;
    WindowStall stall;
    QElapsedTimer built;
    built.start();
    LabelPrintService::openPrintPreview(&window, label, QFileInfo(labelPath).completeBaseName(),
                                        [&](std::optional<LabelFailureMessage>) { closed = true; });
    LabelPrintPreviewDialog *dialog = nullptr;
    waitForEvents([&] { return closed || ((dialog = window.findChild<LabelPrintPreviewDialog *>()) && !dialog->previewLoading()); },
                  600000);
    const qint64 previewMs = built.elapsed();
    stall.stop();
    std::printf("longest stall %lld ms, preview %lld ms (%s%s)\n", static_cast<long long>(stall.longestMs()),
                static_cast<long long>(previewMs), qPrintable(QFileInfo(labelPath).fileName()),
                closed ? ", not shown" : "");
    return closed ? 1 : 0;
}

} // namespace

int main(int argc, char **argv)
{
    bool stall = false;
    QString previewOf;
    for (int i = 1; i < argc; ++i) {
        stall = stall || std::strcmp(argv[i], "--stall") == 0;
        if (std::strcmp(argv[i], "--preview-stall") == 0 && i + 1 < argc)
            previewOf = QString::fromLocal8Bit(argv[i + 1]);
        // The print system takes its default printer from LPDEST: the preview then chooses it as a user's would.
        if (std::strcmp(argv[i], "--printer") == 0 && i + 1 < argc)
            qputenv("LPDEST", argv[i + 1]);
    }
    useOffscreenPlatformUnlessChosen();
    QApplication app(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    loadProgramTexts();
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false")); // one log line per copy otherwise
    if (!previewOf.isEmpty())
        return openThePreview(previewOf);
    return stall ? printFromThePreview() : runBenchmarks(argc, argv);
}
