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

} // namespace test_main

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
