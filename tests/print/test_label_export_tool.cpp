// The export tool (bench/print bench_print_export) reads a label file as the program opens one: what the
// program refuses, the tool refuses with the same reason and writes nothing. Whatever it exports, it leaves
// without a crash.

#include "support/hostile_label_files.h"
#include "support/printed_codes.h"
#include "support/test_main.h"

#include "model/label_json.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

// Named by the build when the benchmarks are built; the test is disabled otherwise.
#ifndef QEMBRA_EXPORT_TOOL
#define QEMBRA_EXPORT_TOOL ""
#define QEMBRA_OPEN_LABEL_TOOL ""
#define QEMBRA_PRINT_JOB_TOOL ""
#define QEMBRA_BENCH_LABELS ""
#endif

class TestLabelExportTool : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _folder;

    QString hostileFolder() const { return _folder.filePath(QStringLiteral("hostile")); }

    struct Run {
        int exitCode = -1;
        QString errors;
    };

    // `assets`: the folder the tool reads its fonts from, when not the build's own.
    Run exportTo(const QString &label, const QString &out, const QString &assets = {})
    {
        QProcess tool;
        if (!assets.isEmpty()) {
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("QEMBRA_ASSETS"), assets);
            tool.setProcessEnvironment(environment);
        }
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
    // The labels that once froze the window or the export tool, at full size, and the benchmarks' labels.
    void initTestCase()
    {
        QProcess writer;
        writer.start(QStringLiteral(QEMBRA_OPEN_LABEL_TOOL), {QStringLiteral("--make-hostile"), hostileFolder()});
        QVERIFY(writer.waitForFinished(300'000));
        QCOMPARE(writer.exitCode(), 0);
        for (const QString &name : QDir(QStringLiteral(QEMBRA_BENCH_LABELS)).entryList({QStringLiteral("*.qbl")}))
            QVERIFY(QFile::copy(QDir(QStringLiteral(QEMBRA_BENCH_LABELS)).filePath(name),
                                QDir(hostileFolder()).filePath(name)));
    }

    // The fonts named through a link to their folder are read from their files, not from fontconfig's cache of
    // the folder, and the threads that drew with them then hold faces of their own. Every label ends in a file or
    // a refusal, never in a crash on leaving.
    void anExportLeavesCleanlyWhateverPathNamesTheAssets_data()
    {
        QTest::addColumn<QString>("label");
        for (const QString &name : QDir(hostileFolder()).entryList({QStringLiteral("*.qbl")}))
            QTest::newRow(qPrintable(name)) << QDir(hostileFolder()).filePath(name);
    }

    void anExportLeavesCleanlyWhateverPathNamesTheAssets()
    {
        QFETCH(QString, label);
        const QString link = _folder.filePath(QStringLiteral("assets"));
        QVERIFY(QFileInfo(link).isSymLink() || QFile::link(qEnvironmentVariable("QEMBRA_ASSETS"), link));
        const QString out = _folder.filePath(QFileInfo(label).baseName() + QStringLiteral(".png"));
        const Run run = exportTo(label, out, link);
        QVERIFY2(run.exitCode == 0 || (run.exitCode == 1 && run.errors.contains(QLatin1String("[LabelExport]"))),
                 qPrintable(QStringLiteral("exit %1: %2").arg(run.exitCode).arg(run.errors)));
        QCOMPARE(run.exitCode == 0, !QImage(out).isNull());
    }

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

    // The job tool's file is the job as the window prints it to a file: every pixel one dot of the printer from the
    // page's corner, also where the offsets move the label by a fraction of a dot. Seen at the printer's dots, each
    // code is the encoder's modules on whole dots, without a grey dot.
    void theJobToolWritesTheWindowsJob_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::addColumn<QPointF>("offsetMm");
        QTest::newRow("203 dpi") << 203 << QPointF(1.3, 0.7);
        QTest::newRow("300 dpi") << 300 << QPointF(0.55, 2.2);
    }

    void theJobToolWritesTheWindowsJob()
    {
        QFETCH(int, dpi);
        QFETCH(QPointF, offsetMm);
        const QSizeF labelMm(40, 30);
        const QList<LabelCode> codes = symbologySweepsOver(labelMm, true);
        Json label = labelOfCodes(labelMm, codes);
        label["hOffset"] = offsetMm.x();
        label["vOffset"] = offsetMm.y();
        const QString path = _folder.filePath(QStringLiteral("offsets.qbl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(label.dump()));
        file.close();
        const QString out = _folder.filePath(QStringLiteral("offsets-%1.pdf").arg(dpi));
        QProcess tool;
        tool.start(QStringLiteral(QEMBRA_PRINT_JOB_TOOL), {QStringLiteral("--job"), path, QStringLiteral("--copies"),
                                                            QStringLiteral("1"), QStringLiteral("--dpi"),
                                                            QString::number(dpi), QStringLiteral("--out"), out});
        QVERIFY(tool.waitForFinished(120'000));
        QCOMPARE(tool.exitCode(), 0);
        const QImage seen = renderedWithPoppler(out, 1, dpi);
        QVERIFY(!seen.isNull());
        const QImage page = thresholded(seen);
        for (const LabelCode &code : codes) {
            const QRect region = codeRegionOnPage(code.mm.translated(offsetMm), labelMm, false, dpi) & page.rect();
            int grey = 0;
            for (int y = region.top(); y <= region.bottom(); ++y)
                for (int x = region.left(); x <= region.right(); ++x)
                    grey += qGray(seen.pixel(x, y)) > 16 && qGray(seen.pixel(x, y)) < 239;
            QVERIFY2(grey == 0, qPrintable(QStringLiteral("%1: %2 grey dots").arg(code.symbology).arg(grey)));
            const QString fault = printedCodeFault(page, region, code, false);
            QVERIFY2(fault.isEmpty(), qPrintable(QString::fromLatin1(code.symbology) + ": " + fault));
        }
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelExportTool)
#include "test_label_export_tool.moc"
