#include "support/test_main.h"

#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace {

QtMessageHandler testlibHandler = nullptr;
std::atomic<int> painterWarningsOffMainThread{0};

// What a platform says it cannot do (the offscreen platform has no window manager to take size hints): notes,
// not faults of the program.
bool isPlatformNote(const QString &message)
{
    return message == QLatin1String("This plugin does not support propagateSizeHints()");
}

void checkedHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isPlatformNote(message)) {
        testlibHandler(QtInfoMsg, context, message);
        return;
    }
    if (type == QtWarningMsg) {
        const bool onMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        const bool inTestFunction = QTest::currentTestFunction() != nullptr;
        if (test_main::isPainterWarning(message)) {
            // A painter warning is a fault whatever the test expects: it fails here, before the test's own
            // expectations could swallow it.
            if (onMainThread && inTestFunction)
                QTest::qFail(qPrintable(QStringLiteral("painter warning: ") + message), context.file, context.line);
            else
                ++painterWarningsOffMainThread;
        }
    }
    testlibHandler(type, context, message);
}

} // namespace

bool test_main::isPainterWarning(const QString &message)
{
    return message.contains(QLatin1String("QPainter")) || message.contains(QLatin1String("Painter not active"));
}

void test_main::prepareEnvironment()
{
    // Qt warns when there is no runtime folder (a machine without a login session, as on CI): such a run
    // gets a private one.
    static const QTemporaryDir runtimeFolder;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") && runtimeFolder.isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeFolder.path()));
}

int test_main::runChecked(QObject *testObject, int argc, char **argv)
{
    QTest::qInit(testObject, argc, argv);
    testlibHandler = qInstallMessageHandler(checkedHandler);
    int failed = QTest::qRun();
    qInstallMessageHandler(testlibHandler);
    QTest::qCleanup();
    if (const int strays = painterWarningsOffMainThread.load()) {
        std::fprintf(stderr, "FAIL: %d painter warning(s) outside the main thread or a test function\n", strays);
        failed = failed ? failed : 1;
    }
    return failed;
}
