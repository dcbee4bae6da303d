// The whole start of the program up to its first painted frame, as one process that ends right after that
// frame:   bench_app_first_frame [--bare]
// With --bare it starts a plain Qt Widgets window instead, the floor any Qt program pays. bench/whole_process.sh
// times both alternately under a real X server.

#include "app/qembra_application.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QWidget>

#include <cstdlib>
#include <memory>

namespace {

// Ends the process once the watched window's first paint has been handled, skipping teardown so that
// only the start is timed.
class ExitAfterFirstFrame : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            QMetaObject::invokeMethod(
                this, [] { std::_Exit(0); }, Qt::QueuedConnection);
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    ExitAfterFirstFrame exitAfterFirstFrame;
    if (application.arguments().contains("--bare")) {
        QWidget window;
        window.resize(1280, 800);
        window.installEventFilter(&exitAfterFirstFrame);
        window.show();
        return application.exec();
    }
    QApplication::setApplicationName(QStringLiteral("Qembra"));
    QApplication::setOrganizationName(QStringLiteral("Qembra"));
    if (qEnvironmentVariableIsEmpty("QEMBRA_ASSETS"))
        qputenv("QEMBRA_ASSETS",
                QDir(QCoreApplication::applicationDirPath() + "/../../assets").absolutePath().toUtf8());
    // A private instance folder, so that a running Qembra does not take this start over.
    QTemporaryDir instanceFolder;
    const std::unique_ptr<QembraSession> session = startQembra({}, instanceChannelIn(instanceFolder.path()));
    if (!session)
        return 1;
    session->window->installEventFilter(&exitAfterFirstFrame);
    return application.exec();
}
