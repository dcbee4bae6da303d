#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Every test program starts through the support library's main, so that the suite's warning rule (painter
// warnings and undeclared warnings fail) holds for each of them.
class TestTestPrograms : public QObject {
    Q_OBJECT
private Q_SLOTS:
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
};

QEMBRA_TEST_GUILESS_MAIN(TestTestPrograms)
#include "test_test_programs.moc"
