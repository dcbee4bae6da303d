// 999 copies of a 40 × 30 mm label through the print confirmation and onto a printer that writes a PDF
// file, on label paper and on A4; reports the time and the file's size.

#include "bench_labels.h"
#include "print/label_print_confirm.h"
#include "print/qt_printing_service.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// The system's service, except that a direct print goes to a PDF file on the given paper.
class PdfFilePrintingService : public QtPrintingService {
public:
    PdfFilePrintingService(const QString &path, const QPageSize &paper) : _path(path), _paper(paper) {}

    bool directPrintPdf(const PrinterRecord &, const PdfPageFormat &, const QString &jobName,
                        const PdfLayoutCallback &onLayout) override
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(_path);
        printer.setDocName(jobName);
        printer.setPageSize(_paper);
        printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Point);
        return printPdfPages(printer, onLayout(printerPaper(printer)));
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

} // namespace

int main(int argc, char **argv)
{
    useOffscreenPlatformUnlessChosen();
    QGuiApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("default.info=false")); // one log line per copy otherwise
    return runBenchmarks(argc, argv);
}
