// The image print PDF of 20 photos of 4000 × 3000 pixels (JPEG files) on A4 sheets and on the 56 mm roll: the
// pictures read, measured, rasterised at 288 dpi and written. Reports the time and the PDF bytes per page.

#include "bench_support.h"
#include "image_print/image_print_pdf.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

namespace {

constexpr int photoCount = 20;

// Twenty photo-like JPEG files: a colour gradient with fine noise, so the encoder has detail to keep.
const QList<PickedSlot> &photos()
{
    static QTemporaryDir folder;
    static const QList<PickedSlot> slots = [] {
        QImage photo(4000, 3000, QImage::Format_RGB32);
        {
            QPainter painter(&photo);
            QLinearGradient sky(0, 0, 4000, 3000);
            sky.setColorAt(0, QColor(40, 90, 200));
            sky.setColorAt(0.5, QColor(230, 200, 120));
            sky.setColorAt(1, QColor(30, 120, 60));
            painter.fillRect(photo.rect(), sky);
        }
        QRandomGenerator noise(7);
        for (int y = 0; y < photo.height(); y += 3) {
            auto *row = reinterpret_cast<QRgb *>(photo.scanLine(y));
            for (int x = 0; x < photo.width(); ++x)
                row[x] ^= noise.bounded(16);
        }
        QList<PickedSlot> list;
        for (int i = 0; i < photoCount; ++i) {
            const QString path = folder.filePath(QStringLiteral("photo_%1.jpg").arg(i));
            photo.save(path, "JPEG", 90);
            list.append(PickedSlot{{path, QStringLiteral("photo_%1.jpg").arg(i)}});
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
