// The image print PDF of 20 photos of 4000 × 3000 pixels (JPEG files) on A4 sheets and on the 56 mm roll: the
// pictures read, measured, rasterised at 288 dpi and written. Reports the time and the PDF bytes per page.

#include "image_print/image_print_pdf.h"
#include "bench_photo.h"
#include "bench_support.h"

#include <QGuiApplication>
#include <QTemporaryDir>

namespace {

constexpr int photoCount = 20;

// Twenty photo-like JPEG files.
const QList<PickedSlot> &photos()
{
    static QTemporaryDir folder;
    static const QList<PickedSlot> slots = [] {
        const QByteArray jpeg = benchPhotoJpeg();
        QList<PickedSlot> list;
        for (int i = 0; i < photoCount; ++i) {
            const QString name = QStringLiteral("photo_%1.jpg").arg(i);
            benchWriteFile(folder.filePath(name), jpeg);
            list.append(PickedSlot{{folder.filePath(name), name}});
        }
        return list;
    }();
    return slots;
}

void BM_ImagePrintPdf(benchmark::State &state, const char *kind, const char *size)
{
    const QList<PickedSlot> &slots = photos();
    QByteArray pdf;
    for (auto _ : state) {
        pdf = buildImagePrintDocument(kind, size, collectImagePrintPages(slots, 1, photoCount)).pdf;
    }
    state.counters["s_per_page"] =
        benchmark::Counter(photoCount, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["bytes_per_page"] = double(pdf.size()) / photoCount;
}
BENCHMARK_CAPTURE(BM_ImagePrintPdf, a4, "fold", "fold_a4")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK_CAPTURE(BM_ImagePrintPdf, roll56, "roll", "r56")->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
