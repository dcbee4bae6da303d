#include "support/console_capture.h"
#include "support/main_window.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "elements/label_image_content.h"
#include "model/label_json.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <algorithm>
#include <functional>

namespace {

// How long the calling thread has waited, ready to run, for a core (Linux's scheduler statistics); 0 where the
// system does not say.
qint64 runQueueWaitNs()
{
    QFile stats(QStringLiteral("/proc/thread-self/schedstat"));
    if (!stats.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = stats.readAll().simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// The README's stall measure: the longest time the window's thread left a 10 ms timer waiting beyond its 10 ms,
// less the time it stood ready while the machine gave it no core: a loaded machine delays every program alike,
// while the waits and the work of the window's own thread are what the program decides. Each tick may also take
// one step of what the user does.
class StallMeter {
public:
    explicit StallMeter(std::function<void()> onTick)
    {
        _ticks.setTimerType(Qt::PreciseTimer);
        QObject::connect(&_ticks, &QTimer::timeout, [this, onTick = std::move(onTick)] {
            const qint64 waitedNs = runQueueWaitNs();
            _longestGapNs = std::max(_longestGapNs, _sinceTick.nsecsElapsed() - (waitedNs - _waitedNs));
            _sinceTick.restart();
            _waitedNs = waitedNs;
            onTick();
        });
        _sinceTick.start();
        _waitedNs = runQueueWaitNs();
        _ticks.start(10);
    }
    qint64 longestMs() const { return std::max<qint64>(0, _longestGapNs / 1'000'000 - 10); }

private:
    QTimer _ticks;
    QElapsedTimer _sinceTick;
    qint64 _waitedNs = 0;
    qint64 _longestGapNs = 0;
};

// A 120 × 80 mm label with the pictures in a grid of six columns.
const PictureGrid picturesGrid{120, 80, 270, {295, 290}, 30, 6};

void sendMouse(QWidget &area, QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, area.mapToGlobal(at), Qt::LeftButton, buttons, Qt::ControlModifier);
    QApplication::sendEvent(&area, &event);
}

void sendZoomNotch(QWidget &area, int notch)
{
    const QPointF middle(area.width() / 2.0, area.height() / 2.0);
    QWheelEvent wheel(middle, area.mapToGlobal(middle), QPoint(), QPoint(0, 120 * notch), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&area, &wheel);
}

} // namespace

class TestPicturesWhilePanned : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _folder;

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    // Two dozen large pictures load while the user zooms and pans the label: their decoding and scaling run on
    // the program's workers, so the window's thread never leaves an event waiting past the stall budget, and
    // every picture comes.
    void largePicturesLoadWhileTheViewMoves()
    {
        constexpr int pictureCount = 24;
        constexpr qint64 stallBudgetMs = 200;
        QStringList paths;
        for (int i = 0; i < pictureCount; ++i) {
            paths << _folder.filePath(QStringLiteral("picture-%1.png").arg(i));
            QFile file(paths.last());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pngTakingMegabytes(16, QColor::fromHsv(i * 15, 200, 230)));
        }
        const QString label = writeLabelFile(_folder.path(), "Pictures.qbl",
                                             QByteArray::fromStdString(labelOfPictureGrid(paths, picturesGrid).dump()));
        const std::unique_ptr<QBDesktopHomePage> window = showFreshMainWindow();
        QVERIFY(window);
        ConsoleCapture console;
        QVERIFY(handOverLabelFiles(*window, {label}));
        QBLabelPage *page = selectedLabelPage(*window);
        QVERIFY(page);
        LabelPreviewWidget &canvas = page->canvas();
        QWidget &area = canvas.canvasArea();
        const double fitted = canvas.viewState().view().scale;

        // Zoomed in, panned with Ctrl held and the left button down, zoomed out again: one step a tick.
        QList<std::function<void()>> steps;
        for (int notch = 0; notch < 4; ++notch)
            steps << [&area] { sendZoomNotch(area, 1); };
        const QPointF start(area.width() / 3.0, area.height() / 3.0);
        steps << [&area, start] { sendMouse(area, QEvent::MouseButtonPress, start, Qt::LeftButton); };
        for (int move = 1; move <= 20; ++move)
            steps << [&area, start, move] {
                sendMouse(area, QEvent::MouseMove, start + QPointF(12.0 * move, 8.0 * move), Qt::LeftButton);
            };
        steps << [&area, start] {
            sendMouse(area, QEvent::MouseButtonRelease, start + QPointF(240, 160), Qt::NoButton);
        };
        for (int notch = 0; notch < 2; ++notch)
            steps << [&area] { sendZoomNotch(area, -1); };
        qsizetype taken = 0;
        double largestScale = fitted;
        const StallMeter meter([&] {
            largestScale = std::max(largestScale, canvas.viewState().view().scale);
            if (taken < steps.size())
                steps[taken++]();
        });

        QTRY_VERIFY_WITH_TIMEOUT(taken == steps.size(), 60'000);
        QVERIFY(largestScale > fitted);
        QTRY_VERIFY_WITH_TIMEOUT(labelPicturesSettled(), 120'000);
        for (const QString &path : std::as_const(paths))
            QVERIFY2(keptPictureSize(path).isValid(), qPrintable(path));
        QVERIFY2(console.lines().filter("not shown").isEmpty(), qPrintable(console.lines().join('\n')));
        QVERIFY2(meter.longestMs() <= stallBudgetMs, qPrintable(QString::number(meter.longestMs())));
    }
};

QEMBRA_TEST_MAIN(TestPicturesWhilePanned)
#include "test_pictures_while_panned.moc"
