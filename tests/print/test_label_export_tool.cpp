// The export tool (bench/print bench_print_export) reads a label file as the program opens one: what the
// program refuses, the tool refuses with the same reason and writes nothing.

#include "support/hostile_label_files.h"
#include "support/test_main.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Named by the build when the benchmarks are built; the test is disabled otherwise.
#ifndef QEMBRA_EXPORT_TOOL
#define QEMBRA_EXPORT_TOOL ""
#endif

class TestLabelExportTool : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _folder;

    struct Run {
        int exitCode = -1;
        QString errors;
    };

    Run exportTo(const QString &label, const QString &out)
    {
        QProcess tool;
        tool.start(QStringLiteral(QEMBRA_EXPORT_TOOL),
                   {label, QStringLiteral("--out"), out, QStringLiteral("--repeat"), QStringLiteral("1")});
        if (!tool.waitForFinished(120'000)) {
            tool.kill();
            tool.waitForFinished();
            return {};
        }
        return {tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1,
                QString::fromUtf8(tool.readAllStandardError())};
    }

private Q_SLOTS:
    void craftedFilesAreExportedOrRefusedAsTheProgramDoes_data() { addHostileLabelFileRows(); }

    void craftedFilesAreExportedOrRefusedAsTheProgramDoes()
    {
        QFETCH(int, row);
        const HostileLabelFile file = hostileLabelFiles()[row];
        const QString out = _folder.filePath(QStringLiteral("row%1.png").arg(row));
        const Run run = exportTo(makeHostileLabelFile(_folder.path(), file), out);
        if (!file.opens) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errors.contains(QLatin1String(file.refusal)), qPrintable(run.errors));
            QVERIFY(!QFile::exists(out));
        } else if (file.exportFailure) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY(!QFile::exists(out));
        } else {
            QCOMPARE(run.exitCode, 0);
            QVERIFY(!QImage(out).isNull());
        }
    }

    // The smallest label the program makes exports whole: its picture is never narrower than the label.
    void theSmallestLabelExportsAtItsSize()
    {
        const QString label = _folder.filePath(QStringLiteral("small.qbl"));
        QFile file(label);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"width":10.0,"height":10.0,"elements":[]})");
        file.close();
        const QString out = _folder.filePath(QStringLiteral("small.png"));
        QCOMPARE(exportTo(label, out).exitCode, 0);
        // 10 mm at 15 export pixels a millimetre, captured at four device pixels each.
        QCOMPARE(QImage(out).size(), QSize(600, 600));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelExportTool)
#include "test_label_export_tool.moc"
