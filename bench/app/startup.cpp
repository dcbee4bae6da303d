/*
 * Measures how long a start takes until the window's first paint event arrives, building and
 * tearing down a whole session in each iteration. The label files and the instance channel are
 * made once and shared by the iterations. The event filter ends the timed wait, and everything
 * after it runs with the clock paused, so that the next start doesn't inherit open tabs or pending
 * events.
 */
#include "app/qembra_application.h"
#include "model/home_provider.h"
#include "platform/drawing_threads.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Notes the first paint of the window it watches.
class FirstFrame : public QObject {
public:
    bool painted = false;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return QObject::eventFilter(watched, event);
    }
};

// The tabs are reached through a provider rather than the session, so resetting the session alone
// is not relied on to clear them. The loop walks a copy of the list because removePage changes the
// original.
void closeLabelTabs()
{
    HomePageViewModel &tabs = *homePageViewModelProvider().read();
    for (const PageItemModel &tab : QList<PageItemModel>(tabs.value()))
        tabs.removePage(tab.id);
}

} // namespace

// From the start-up after the toolkit (arguments, single instance, translations, token restore, main
// window) to its first painted frame; the argument is the number of label files on the command line.
static void BM_StartupToFirstFrame(benchmark::State &state)
{
    QTemporaryDir folder;
    QStringList arguments;
    for (int i = 0; i < state.range(0); ++i) {
        const QString path = QDir(folder.path()).filePath(QString("label%1.qbl").arg(i));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(R"({"name":"","width":40.0,"height":30.0,"elements":[{"id":"e1","type":"text","x":1.0,"y":2.0}]})");
        arguments.append(path);
    }
    const InstanceChannel channel = instanceChannelIn(folder.path());
    for (auto _ : state) {
        std::unique_ptr<QembraSession> session = startQembra(arguments, channel);
        FirstFrame firstFrame;
        session->window->installEventFilter(&firstFrame);
        // Painting happens inside event processing. WaitForMoreEvents sleeps while nothing is
        // pending, which is why the benchmark is registered with real time: CPU time would miss
        // the sleep.
        while (!firstFrame.painted)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.PauseTiming();
        session.reset();
        closeLabelTabs();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartupToFirstFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Declared after the application, so it is destroyed before it.
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    if (qEnvironmentVariableIsEmpty("QEMBRA_ASSETS"))
        qputenv("QEMBRA_ASSETS",
                QDir(QCoreApplication::applicationDirPath() + "/../../assets").absolutePath().toUtf8());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
