#include "support/source_fixture.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Every line under `testsDir` that starts a process through QProcess, as "folder/file:line: code". Tests start
// their tools through runTool (support/tool_run.h): a start through QProcess leaves ThreadSanitizer blind to the
// starting thread from then on.
QStringList processStartsOutsideRunTool(const QString &testsDir)
{
    static const QRegularExpression qprocess(QStringLiteral("\\bQProcess\\b"));
    return sourceLinesWhere(testsDir, [](const QString &, const QString &line) { return line.contains(qprocess); });
}

} // namespace

class TestTestPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every test program starts through the support library's main, so that the suite's warning rule (painter
    // warnings and undeclared warnings fail) holds for each of them.
    void everyProgramStartsUnderTheWarningRule()
    {
        static const QRegularExpression plainStart(
            QStringLiteral("\\bQTEST_(MAIN|GUILESS_MAIN|APPLESS_MAIN)\\s*\\(|\\bQTest::qExec\\s*\\("));
        const QDir root(QStringLiteral(QEMBRA_TESTS_DIR));
        QStringList plain;
        QDirIterator files(root.path(), {QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
            if (QString::fromUtf8(file.readAll()).contains(plainStart))
                plain << root.relativeFilePath(file.fileName());
        }
        QCOMPARE(plain, QStringList());
    }

    void everyToolStartsThroughRunTool()
    {
        const QStringList found = processStartsOutsideRunTool(QStringLiteral(QEMBRA_TESTS_DIR));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void processStartsOutsideRunToolAreFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a tool run and waited for")
            << "print/test_a.cpp"
            << QByteArray("#include <QProcess>\nvoid f()\n{\n    QProcess::execute(tool, {queue});\n}\n")
            << QStringList{"print/test_a.cpp:1: #include <QProcess>",
                           "print/test_a.cpp:4: QProcess::execute(tool, {queue});"};
        QTest::newRow("a helper's process")
            << "support/helper.h" << QByteArray("QProcess tool;\ntool.start(program, arguments);\n")
            << QStringList{"support/helper.h:1: QProcess tool;"};
        QTest::newRow("comments and texts")
            << "app/test_b.cpp"
            << QByteArray("// not through QProcess\n/* QProcess::execute\n */ int a;\nqWarning(\"QProcess\");\n"
                          "runTool(\"mkfifo\", {path});\n")
            << QStringList{};
    }

    void processStartsOutsideRunToolAreFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, found);
        QTemporaryDir tests;
        QVERIFY(writeSourceFixture(tests.path(), file, text));
        QCOMPARE(processStartsOutsideRunTool(tests.path()), found);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestTestPrograms)
#include "test_test_programs.moc"
