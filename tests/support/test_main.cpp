#include "support/test_main.h"

#include <QRegularExpression>
#include <QThread>

#include <atomic>
#include <cstdio>

namespace {

QtMessageHandler testlibHandler = nullptr;
std::atomic<int> painterWarningsOffMainThread{0};

void checkedHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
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
        } else if (onMainThread && inTestFunction) {
            // QtTest forgets this after each test function and data row, and checks a message against the
            // test's QTest::ignoreMessage list before it; so this only fails messages the test did not declare.
            static const QRegularExpression anyMessage(QStringLiteral(".*"));
            QTest::failOnWarning(anyMessage);
        }
    }
    testlibHandler(type, context, message);
}

} // namespace

bool test_main::isPainterWarning(const QString &message)
{
    return message.contains(QLatin1String("QPainter")) || message.contains(QLatin1String("Painter not active"));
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
