#pragma once

#include <QtTest>

class QObject;
class QString;

namespace test_main {

// Runs the test functions of `testObject` under the suite's warning rule: a painter warning ("QPainter::…",
// "Painter not active") fails the test function that caused it even when the test declared it, and any other
// Qt warning fails it unless the test declared it with QTest::ignoreMessage where it provokes it.
int runChecked(QObject *testObject, int argc, char **argv);
// Sets up what every test program needs before its application starts.
void prepareEnvironment();
// Whether a message is one of the painter's warnings ("QPainter::begin: …", "…: Painter not active").
bool isPainterWarning(const QString &message);
// A test's own time limit `ms`, grown as the build grows CTest's and QtTest's limits for a slow build (the thread
// check): times QEMBRA_TEST_TIME_SCALE, which the build sets for every test.
int timeLimitMs(int ms);

} // namespace test_main

// Every wait of QtTest's for a condition (QTRY_VERIFY, QTRY_COMPARE and their time-limited forms) takes its limit
// through timeLimitMs: under the thread check a test waits as many times longer as its other limits grow.
#undef QTRY_IMPL
#define QTRY_IMPL(expr, timeout)                                                                                       \
    const int qt_test_timeoutValue = test_main::timeLimitMs(timeout);                                                  \
    const int qt_test_step = qt_test_timeoutValue < 350 ? qt_test_timeoutValue / 7 + 1 : 50;                           \
    {                                                                                                                  \
        QTRY_LOOP_IMPL(expr, qt_test_timeoutValue, qt_test_step)                                                       \
    }                                                                                                                  \
    QTRY_TIMEOUT_DEBUG_IMPL(expr, qt_test_timeoutValue, qt_test_step)

// Every test program starts through these instead of QTEST_MAIN and QTEST_GUILESS_MAIN, so the warning rule
// holds for the whole suite.
#define QEMBRA_TEST_MAIN_WITH(TestObject, ...)                                                                         \
    int main(int argc, char *argv[])                                                                                   \
    {                                                                                                                  \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                             \
        test_main::prepareEnvironment();                                                                               \
        __VA_ARGS__                                                                                                    \
        TestObject tc;                                                                                                 \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                     \
        return test_main::runChecked(&tc, argc, argv);                                                                 \
    }

#define QEMBRA_TEST_MAIN(TestObject) QEMBRA_TEST_MAIN_WITH(TestObject, QTEST_MAIN_SETUP())
#define QEMBRA_TEST_GUILESS_MAIN(TestObject) QEMBRA_TEST_MAIN_WITH(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
