// The whole start of the program up to its first painted frame, as one process that ends right after that
// frame. bench/whole_process.py times it under a real X server, alternating with bench_app_bare_window.

#include "app/qembra_application.h"

#include "exit_after_first_frame.h"
#include "platform/drawing_threads.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <memory>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    QApplication::setApplicationName(QStringLiteral("Qembra"));
    QApplication::setOrganizationName(QStringLiteral("Qembra"));
    if (qEnvironmentVariableIsEmpty("QEMBRA_ASSETS"))
        qputenv("QEMBRA_ASSETS",
                QDir(QCoreApplication::applicationDirPath() + "/../../assets").absolutePath().toUtf8());
    // A private instance folder, so that a running Qembra does not take this start over.
    QTemporaryDir instanceFolder;
    ExitAfterFirstFrame exitAfterFirstFrame([&instanceFolder] { instanceFolder.remove(); });
    const std::unique_ptr<QembraSession> session = startQembra({}, instanceChannelIn(instanceFolder.path()));
    if (!session)
        return 1;
    session->window->installEventFilter(&exitAfterFirstFrame);
    return application.exec();
}
