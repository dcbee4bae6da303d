// 300 photos of 4000 × 3000 pixels (JPEG files in one folder) dropped onto the image print screen, then the
// thumb strip scrolled from its start to its end. Prints the longest time the window's thread did not answer
// a 10 ms timer (the gap between two ticks less the 10 ms) and how far the resident memory rose above what it
// was before the drop:   longest stall N ms, memory +M MiB

#include "bench_photo.h"
#include "platform/drawing_threads.h"
#include "window_stall.h"
#include "image_print/image_print_home_content.h"
#include "print/recording_printing_service.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int photoCount = 300;

double residentMiB()
{
    QFile statm(QStringLiteral("/proc/self/statm"));
    if (!statm.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = statm.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0) : 0;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    QTemporaryDir folder;
    {
        const QByteArray jpeg = benchPhotoJpeg();
        for (int i = 0; i < photoCount; ++i) {
            if (!benchWriteFile(folder.filePath(QStringLiteral("photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0'))),
                                jpeg)) {
                std::fprintf(stderr, "cannot write the photos\n");
                return 1;
            }
        }
    }
    ImagePrintHomeContent screen(std::make_shared<RecordingPrintingService>());
    screen.resize(1100, 760);
    screen.show();
    settleEvents(500);
    const double before = residentMiB();

    double highest = before;
    WindowStall stall([&] { highest = std::max(highest, residentMiB()); });

    benchDropFolder(screen.dropRegion(), folder.path());
    waitForEvents([&] { return screen.list().slots().size() == photoCount; }, 60000);
    if (screen.list().slots().size() != photoCount) {
        std::fprintf(stderr, "the drop added %d of %d photos\n", int(screen.list().slots().size()), photoCount);
        return 1;
    }
    settleEvents(1500);
    // The user runs along the strip: each step shows thumbnails not decoded before.
    auto *scroll = qobject_cast<QScrollArea *>(screen.thumbStrip()->parentWidget()->parentWidget());
    QScrollBar *strip = scroll ? scroll->horizontalScrollBar() : nullptr;
    for (int step = 1; strip && step <= 20; ++step) {
        strip->setValue(strip->maximum() * step / 20);
        settleEvents(100);
    }
    settleEvents(1000);
    stall.stop();
    std::printf("longest stall %lld ms, memory +%.0f MiB\n", static_cast<long long>(stall.longestMs()),
                highest - before);
    return 0;
}
