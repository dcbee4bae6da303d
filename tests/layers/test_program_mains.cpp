#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

// Every program that makes an application object, the program and each tool, ends the threads that drew right
// after it (the tests' main does so in the support library), so that no thread frees its fonts after the
// application has gone. The bare window is Qt alone, the yardstick of a start: nothing of it draws off its thread.
class TestProgramMains : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyApplicationIsFollowedByTheEndOfTheDrawingThreads()
    {
        static const QRegularExpression application(QStringLiteral("^ *\\w*Application \\w+\\(argc, argv\\);\\n(.*)$"),
                                                    QRegularExpression::MultilineOption);
        static const QRegularExpression end(QStringLiteral("^ *const DrawingThreadsEndBeforeApplication \\w+;$"));
        const QDir root(QStringLiteral(QEMBRA_PROJECT_DIR));
        QStringList without;
        int programs = 0;
        for (const QString &folder : {QStringLiteral("src"), QStringLiteral("bench")}) {
            QDirIterator files(root.filePath(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                               QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
                const QString name = root.relativeFilePath(file.fileName());
                if (name == QLatin1String("bench/app/bare_window.cpp"))
                    continue;
                QRegularExpressionMatchIterator made = application.globalMatch(QString::fromUtf8(file.readAll()));
                while (made.hasNext()) {
                    ++programs;
                    if (!end.match(made.next().captured(1)).hasMatch())
                        without << name;
                }
            }
        }
        QVERIFY(programs > 10);
        QCOMPARE(without, QStringList());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestProgramMains)
#include "test_program_mains.moc"
