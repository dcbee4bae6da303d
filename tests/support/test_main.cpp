#include "support/test_main.h"

#include "platform/drawing_threads.h"

#include <QDir>
#include <QGuiApplication>
#include <QMutex>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace {

QtMessageHandler testlibHandler = nullptr;
std::atomic<int> painterWarningsOffMainThread{0};
std::atomic<int> warningsOutsideTestFunctions{0};
// Testlib's list of failing warnings has no lock of its own: warnings of every thread reach it through here.
QRecursiveMutex warningRuleLock;

// What a platform says it cannot do (the offscreen platform has no window manager to take size hints or
// raise a window, no keyboard for a popup to grab, and no drag and drop): notes, not faults of the program.
bool isPlatformNote(const QString &message)
{
    if (message == QLatin1String("This plugin does not support propagateSizeHints()")
        || message == QLatin1String("This plugin does not support raise()")
        || message == QLatin1String("This plugin does not support grabbing the keyboard"))
        return true;
    return message == QLatin1String("Unimplemented code.")
           && QGuiApplication::platformName() == QLatin1String("offscreen");
}

void checkedHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && isPlatformNote(message)) {
        testlibHandler(QtInfoMsg, context, message);
        return;
    }
    const QMutexLocker lock(&warningRuleLock);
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
        } else if (inTestFunction) {
            // Any other warning fails unless the test declared it: testlib matches the declarations
            // (QTest::ignoreMessage) before the failing warnings, and forgets both after each test function.
            QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
        } else {
            std::fprintf(stderr, "FAIL: warning outside a test function: %s\n", qPrintable(message));
            ++warningsOutsideTestFunctions;
        }
    }
    testlibHandler(type, context, message);
}

} // namespace

int test_main::timeLimitMs(int ms)
{
    static const int scale = std::max(1, qEnvironmentVariableIntValue("QEMBRA_TEST_TIME_SCALE"));
    return ms * scale;
}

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
    // Without a session bus of the test services, D-Bus would launch one on the X server of the test (which
    // never answers for the credential store) and wait for it: a bus that is not there fails at once instead,
    // so the tests that need the store skip.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        qputenv("DBUS_SESSION_BUS_ADDRESS",
                "unix:path=" + QFile::encodeName(QDir(runtimeFolder.path()).filePath(QStringLiteral("no-bus"))));
}

int test_main::runChecked(QObject *testObject, int argc, char **argv)
{
    QTest::qInit(testObject, argc, argv);
    testlibHandler = qInstallMessageHandler(checkedHandler);
    int failed = 0;
    {
        // The threads that drew for the tests end before the application goes, their warnings still counted.
        const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
        failed = QTest::qRun();
    }
    qInstallMessageHandler(testlibHandler);
    QTest::qCleanup();
    if (const int strays = painterWarningsOffMainThread.load()) {
        std::fprintf(stderr, "FAIL: %d painter warning(s) outside the main thread or a test function\n", strays);
        failed = failed ? failed : 1;
    }
    if (warningsOutsideTestFunctions.load() > 0)
        failed = failed ? failed : 1;
    return failed;
}
