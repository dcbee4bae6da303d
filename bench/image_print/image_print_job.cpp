// N photos of 3000 × 2000 pixels (default 40) dropped onto the image print screen and printed, all of them, to a
// printer of the system (`--printer NAME`, default the system's default). Prints the longest time the window's
// thread left a 10 ms timer waiting from the press of Print until the job was handed to the printing system, and
// how long that took:   longest stall N ms, job M ms

#include "bench_photo.h"
#include "platform/drawing_threads.h"
#include "window_stall.h"
#include "image_print/image_print_home_content.h"
#include "image_print/image_print_number_box.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    int photoCount = 40;
    for (int i = 1; i + 1 < argc; ++i) {
        // The print system takes its default printer from LPDEST: the screen then chooses it as a user's would.
        if (std::strcmp(argv[i], "--printer") == 0)
            qputenv("LPDEST", argv[i + 1]);
        else if (std::strcmp(argv[i], "--photos") == 0)
            photoCount = std::max(1, std::atoi(argv[i + 1]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    QTemporaryDir folder;
    const QByteArray jpeg = benchPhotoJpeg({3000, 2000});
    for (int i = 0; i < photoCount; ++i) {
        if (!benchWriteFile(folder.filePath(QStringLiteral("photo_%1.jpg").arg(i, 3, 10, QLatin1Char('0'))), jpeg)) {
            std::fprintf(stderr, "cannot write the photos\n");
            return 1;
        }
    }
    ImagePrintHomeContent screen;
    screen.resize(1100, 760);
    screen.show();
    waitForEvents([&] { return !screen.loadingPrinters(); }, 60000);
    if (!screen.selectedPrinter()) {
        std::fprintf(stderr, "no printer to print to\n");
        return 1;
    }

    benchDropFolder(screen.dropRegion(), folder.path());
    waitForEvents([&] { return screen.list().slots().size() == photoCount; }, 60000);
    if (screen.list().slots().size() != photoCount) {
        std::fprintf(stderr, "the drop added %d of %d photos\n", int(screen.list().slots().size()), photoCount);
        return 1;
    }
    screen.rangeEndBox()->input()->setText(QString::number(photoCount));
    settleEvents(1500);

    WindowStall stall;
    QElapsedTimer job;
    job.start();
    screen.printButton()->click();
    waitForEvents([&] { return screen.printButton()->isEnabled(); }, 600000);
    const qint64 jobMs = job.elapsed();
    stall.stop();
    std::printf("longest stall %lld ms, job %lld ms (%s, %d photos)\n", static_cast<long long>(stall.longestMs()),
                static_cast<long long>(jobMs), qPrintable(screen.selectedPrinter()->name), photoCount);
    return 0;
}
