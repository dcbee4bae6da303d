// The export tool (bench/print bench_print_export) reads a label file as the program opens one: what the
// program refuses, the tool refuses with the same reason and writes nothing. Whatever it exports, it leaves
// without a crash.

#include "support/hostile_label_files.h"
#include "support/pictures.h"
#include "support/printed_codes.h"
#include "support/test_cups.h"
#include "support/test_main.h"
#include "support/tool_run.h"

#include "model/label_json.h"
#include "services/label_file_format.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPdfDocument>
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
        const QStringList environment =
            assets.isEmpty() ? QStringList() : QStringList{QStringLiteral("QEMBRA_ASSETS=") + assets};
        // A label that freezes the tool fails its own row.
        const ToolRun tool = runTool(
            QStringLiteral(QEMBRA_EXPORT_TOOL),
            {label, QStringLiteral("--out"), out, QStringLiteral("--repeat"), QStringLiteral("1")}, environment,
            {.limitMs = 120'000});
        return {tool.exitCode, QString::fromUtf8(tool.errors)};
    }

private Q_SLOTS:
    // The labels that once froze the window or the export tool, at full size, and the benchmarks' labels.
    void initTestCase()
    {
        QCOMPARE(runTool(QStringLiteral(QEMBRA_OPEN_LABEL_TOOL), {QStringLiteral("--make-hostile"), hostileFolder()})
                     .exitCode,
                 0);
        for (const QString &name : QDir(QStringLiteral(QEMBRA_BENCH_LABELS)).entryList({QStringLiteral("*.qbl")}))
            QVERIFY(QFile::copy(QDir(QStringLiteral(QEMBRA_BENCH_LABELS)).filePath(name),
                                QDir(hostileFolder()).filePath(name)));
    }

    // Each crafted label is one the program opens, so that its shape is measured and drawn, not the file's refusal:
    // all but the million elements, which the program refuses for their count. The fonts named through a link to their
    // folder are read from their files, not from fontconfig's cache of the folder, and the threads that drew with
    // them then hold faces of their own. Every label ends in a file or in the sentence of why it cannot be drawn (what
    // it shows cannot be, such as an Aztec code past its largest symbol), never in the file's refusal or a crash on
    // leaving.
    void everyCraftedLabelOpensAndExportsWhateverPathNamesTheAssets_data()
    {
        QTest::addColumn<QString>("label");
        for (const QString &name : QDir(hostileFolder()).entryList({QStringLiteral("*.qbl")}))
            QTest::newRow(qPrintable(name)) << QDir(hostileFolder()).filePath(name);
    }

    void everyCraftedLabelOpensAndExportsWhateverPathNamesTheAssets()
    {
        QFETCH(QString, label);
        const bool refusedForItsCount = QFileInfo(label).fileName() == QLatin1String("list_of_a_million_elements.qbl");
        const LabelFileRead read = readLabelFileAt(label);
        QVERIFY2(read.value.has_value() != refusedForItsCount, qPrintable(read.error.value_or(QString())));
        const QString link = _folder.filePath(QStringLiteral("assets"));
        QVERIFY(QFileInfo(link).isSymLink() || QFile::link(qEnvironmentVariable("QEMBRA_ASSETS"), link));
        const QString out = _folder.filePath(QFileInfo(label).baseName() + QStringLiteral(".png"));
        const Run run = exportTo(label, out, link);
        if (refusedForItsCount) {
            QCOMPARE(run.exitCode, 1);
            QVERIFY2(run.errors.contains(QLatin1String("more than the 10000 a label may hold")), qPrintable(run.errors));
            QVERIFY(!QFile::exists(out));
            return;
        }
        QVERIFY2(run.exitCode == 0
                     || (run.exitCode == 1 && run.errors.contains(QLatin1String("[LabelExport]"))
                         && !run.errors.contains(QLatin1String("not a label file"))),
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
        QCOMPARE(runTool(QStringLiteral(QEMBRA_PRINT_JOB_TOOL),
                         {QStringLiteral("--job"), path, QStringLiteral("--copies"), QStringLiteral("1"),
                          QStringLiteral("--dpi"), QString::number(dpi), QStringLiteral("--out"), out})
                     .exitCode,
                 0);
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

    // The largest label the program allows, ten columns of 999 × 999 mm, printed for a 300 dpi printer to a file (each
    // page rendered at the printer's dots a band at a time) and spooled to a queue as the window's Print does: the
    // job keeps within the memory budget the tool states, where it once took 10.6 GiB for the file.
    void theLargestLabelPrintsWithinTheBudget_data()
    {
        QTest::addColumn<QString>("road");
        QTest::newRow("to a file") << "--out";
        QTest::newRow("spooled") << "--spool";
    }

    void theLargestLabelPrintsWithinTheBudget()
    {
        QFETCH(QString, road);
        if (road == "--spool" && !useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        const QSizeF labelMm(999, 999);
        const QList<LabelCode> codes = {{"code128", QStringLiteral("LARGEST-999"), QRectF(10, 10, 200, 60)},
                                        {"qr_code", QStringLiteral("Qembra largest"), QRectF(10, 100, 100, 100)}};
        const QString name = QStringLiteral("largest-%1").arg(QCoreApplication::applicationPid());
        const QString path = _folder.filePath(name + QStringLiteral(".qbl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(labelOfCodes(labelMm, codes, 10).dump()));
        file.close();
        const QString out = _folder.filePath(name + QStringLiteral(".pdf"));
        const ToolRun tool = runTool(QStringLiteral(QEMBRA_PRINT_JOB_TOOL),
                                     {QStringLiteral("--job"), path, QStringLiteral("--copies"), QStringLiteral("1"),
                                      QStringLiteral("--dpi"), QStringLiteral("300"), road,
                                      road == "--out" ? out : QStringLiteral("QembraPdf"), QStringLiteral("--budget")});
        const QString said = QString::fromUtf8(tool.output + tool.errors);
        QVERIFY2(tool.succeeded(), qPrintable(said));
        qInfo().noquote() << said.trimmed();
        if (road == "--out") {
            QPdfDocument document;
            QCOMPARE(document.load(out), QPdfDocument::Error::None);
            QVERIFY(std::abs(document.pagePointSize(0).width() - 10008 / 25.4 * 72) < 0.01);
            QFile::remove(out);
        } else {
            const QString printed = printedJobFile(name, 1, 300'000);
            QVERIFY2(!printed.isEmpty(), "no job file");
            QFile::remove(printed);
        }
    }

    // Started without QEMBRA_ASSETS, as the README shows them, the tools find the assets where the build put them and
    // say what they say in the window's sentences: a side read at its bound, a label wider than the roll.
    void theToolsSpeakTheWindowsSentencesWithoutBeingToldTheAssets()
    {
        const QString path = _folder.filePath(QStringLiteral("narrow.qbl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"width":56,"height":5,"columns":2,"columnSpacing":2,"elements":[]})");
        file.close();
        const QStringList unnamed{QStringLiteral("QEMBRA_ASSETS=")};
        const QString held = QStringLiteral("“narrow.qbl” holds a label of height 5 mm; a label is 10 to 999 mm a side, "
                                            "so it opens at 56 × 10 mm.");
        const ToolRun exported = runTool(QStringLiteral(QEMBRA_EXPORT_TOOL),
                                         {path, QStringLiteral("--out"), _folder.filePath(QStringLiteral("narrow.png")),
                                          QStringLiteral("--repeat"), QStringLiteral("1")},
                                         unnamed);
        const QString exportSaid = QString::fromUtf8(exported.output + exported.errors);
        QVERIFY2(exported.succeeded() && exportSaid.contains(held), qPrintable(exportSaid));
        QVERIFY2(!exportSaid.contains(QLatin1String("font"), Qt::CaseInsensitive), qPrintable(exportSaid));
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        const ToolRun spooled = runTool(QStringLiteral(QEMBRA_PRINT_JOB_TOOL),
                                        {QStringLiteral("--job"), path, QStringLiteral("--copies"), QStringLiteral("1"),
                                         QStringLiteral("--spool"), QStringLiteral("QembraRoll56")},
                                        unnamed);
        const QString spoolSaid = QString::fromUtf8(spooled.output + spooled.errors);
        QCOMPARE(spooled.exitCode, 1);
        QVERIFY2(spoolSaid.contains(held)
                     && spoolSaid.contains(QStringLiteral("The label \"narrow\" is 114 mm wide, wider than the 56 mm "
                                                          "roll of the printer QembraRoll56: nothing was printed.")),
                 qPrintable(spoolSaid));
        QVERIFY2(!spoolSaid.contains(QLatin1String("font"), Qt::CaseInsensitive), qPrintable(spoolSaid));
    }

    // A queue whose jobs wait (its default hold, indefinite) keeps the tool's job held, and the tool says so as the
    // window does.
    void theJobToolSaysAHeldJob()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        const HoldingTestQueue holding(QStringLiteral("QembraHeldTool%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(holding.added());
        const QString &queue = holding.name;
        const QString name = QStringLiteral("held-%1").arg(QCoreApplication::applicationPid());
        const QString path = _folder.filePath(name + QStringLiteral(".qbl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(R"({"width":40,"height":30,"elements":[]})");
        file.close();
        const ToolRun tool = runTool(QStringLiteral(QEMBRA_PRINT_JOB_TOOL),
                                     {QStringLiteral("--job"), path, QStringLiteral("--copies"), QStringLiteral("1"),
                                      QStringLiteral("--spool"), queue});
        const QString said = QString::fromUtf8(tool.output + tool.errors);
        QVERIFY2(tool.succeeded(), qPrintable(said));
        QVERIFY2(said.contains(QStringLiteral("The print system holds the job for %1: it waits in the queue until it is "
                                              "released.")
                                   .arg(queue)),
                 qPrintable(said));
        QCOMPARE(heldJobs(queue, name), 1);
    }

    // What a label shows that cannot be drawn is said by the tools as the window says it, and nothing is written:
    // a picture too large to hold, gone, damaged or of a size that cannot be read, a code its encoder refuses.
    void theToolsSayWhatCannotBeDrawn_data()
    {
        QTest::addColumn<QString>("picture"); // written with `bytes` unless they are empty
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("aztec");   // an Aztec code's content instead of a picture
        QTest::addColumn<QString>("said");
        const QString shown = QStringLiteral("The label cannot be drawn with the picture of element 1 (%1): %2.");
        const QString noSize = QStringLiteral("its size cannot be read: the picture is damaged, or larger than any "
                                              "decoder takes");
        QTest::newRow("too large to hold")
            << "huge.png" << pngTakingMegabytes(600, Qt::red) << QString()
            << shown.arg("huge.png", "it is too large to hold (4096 × 38400 pixels, 600 MB, where a picture may take "
                                     "at most 256 MB)");
        QTest::newRow("gone") << "gone.png" << QByteArray() << QString() << shown.arg("gone.png", "its file is not there");
        QTest::newRow("malformed") << "malformed.svg" << malformedSvg()
                                   << QString() << shown.arg("malformed.svg", "the picture is damaged and cannot be read");
        QTest::newRow("3e9 a side") << "huge.svg" << svgOfSize("3e9", "3e9") << QString() << shown.arg("huge.svg", noSize);
        QTest::newRow("a PNG header past the decoders' limits")
            << "huge.png" << damagedPng(QSize(2147483647, 1)) << QString() << shown.arg("huge.png", noSize);
        QTest::newRow("a BMP header past the decoders' limits")
            << "huge.bmp" << bmpHeaderOfSize(2147483647, 1) << QString() << shown.arg("huge.bmp", noSize);
        QTest::newRow("a damaged PNG") << "damaged.png" << damagedPng(QSize(100, 100)) << QString()
                                       << shown.arg("damaged.png", "the picture is damaged and cannot be read");
        QTest::newRow("a negative size") << "negative.svg" << svgOfSize("-10", "-10") << QString()
                                         << shown.arg("negative.svg", noSize);
        QTest::newRow("an Aztec code past its capacity")
            << QString() << QByteArray() << QString(3800, QLatin1Char('a'))
            << "The label cannot be drawn with the AZTEC code of element 1: its encoder refuses the data (Data too "
               "large for an Aztec code).";
    }

    void theToolsSayWhatCannotBeDrawn()
    {
        QFETCH(QString, picture);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, aztec);
        QFETCH(QString, said);
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_');
        Json label = decodeLabelJson(R"({"width":40,"height":30,"elements":[]})");
        if (aztec.isEmpty()) {
            const QString path = _folder.filePath(picture);
            if (!bytes.isEmpty()) {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write(bytes);
            }
            Json element = decodeLabelJson(R"({"type":"image","id":"p","x":0,"y":0,"width":300,"height":300})");
            element["imagePath"] = path.toStdString();
            label["elements"].push_back(element);
        } else {
            Json element = decodeLabelJson(R"({"type":"qrcode","qrCodeType":"aztec","id":"a","x":0,"y":0,"width":300,
                                               "height":300,"textPosition":"none"})");
            element["content"] = aztec.toStdString();
            label["elements"].push_back(element);
        }
        const QString path = _folder.filePath(name + QStringLiteral(".qbl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(label.dump()));
        file.close();
        const QString png = _folder.filePath(name + QStringLiteral("-out.png"));
        const Run exported = exportTo(path, png);
        QCOMPARE(exported.exitCode, 1);
        QVERIFY2(exported.errors.contains(said), qPrintable(exported.errors));
        QVERIFY(!QFile::exists(png));
        const QString pdf = _folder.filePath(name + QStringLiteral("-out.pdf"));
        const ToolRun tool = runTool(QStringLiteral(QEMBRA_PRINT_JOB_TOOL),
                                     {QStringLiteral("--job"), path, QStringLiteral("--copies"), QStringLiteral("1"),
                                      QStringLiteral("--out"), pdf},
                                     {}, {.limitMs = 120'000});
        QCOMPARE(tool.exitCode, 1);
        const QString printed = QString::fromUtf8(tool.errors);
        QVERIFY2(printed.contains(said), qPrintable(printed));
        QVERIFY(!QFile::exists(pdf));
    }

    // A label of twelve phone photos (4000 × 3000 px JPEGs, 46 MB each whole, more than the memory kept for pictures
    // together) at 30 × 22.5 mm on 100 × 150 mm exports, and prints to a file for a 300 dpi printer within the memory
    // budget every job keeps: each photo counts at the size it is drawn.
    void aLabelOfEverydayPhotosExportsAndPrints()
    {
        Json label = decodeLabelJson(R"({"width":100,"height":150,"elements":[]})");
        for (int i = 0; i < 12; ++i) {
            const QString photo = _folder.filePath(QStringLiteral("photo-%1.jpg").arg(i));
            QImage picture(4000, 3000, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv(i * 30, 200, 220));
            QVERIFY(picture.save(photo, "JPEG"));
            Json element = decodeLabelJson(R"({"type":"image","width":450,"height":337.5})");
            element["id"] = QStringLiteral("photo-%1").arg(i).toStdString();
            element["x"] = 15 + 480 * (i % 3);
            element["y"] = 15 + 540 * (i / 3);
            element["imagePath"] = photo.toStdString();
            label["elements"].push_back(element);
        }
        const QString path = _folder.filePath(QStringLiteral("photos.qbl"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray::fromStdString(label.dump()));
        file.close();
        const QString png = _folder.filePath(QStringLiteral("photos.png"));
        const Run exported = exportTo(path, png);
        QVERIFY2(exported.exitCode == 0, qPrintable(exported.errors));
        QVERIFY(!QImage(png).isNull());
        const QString pdf = _folder.filePath(QStringLiteral("photos.pdf"));
        const ToolRun tool = runTool(QStringLiteral(QEMBRA_PRINT_JOB_TOOL),
                                     {QStringLiteral("--job"), path, QStringLiteral("--copies"), QStringLiteral("1"),
                                      QStringLiteral("--dpi"), QStringLiteral("300"), QStringLiteral("--out"), pdf,
                                      QStringLiteral("--budget")},
                                     {}, {.limitMs = 120'000});
        const QString said = QString::fromUtf8(tool.output + tool.errors);
        QVERIFY2(tool.succeeded(), qPrintable(said));
        qInfo().noquote() << said.trimmed();
        QPdfDocument document;
        QCOMPARE(document.load(pdf), QPdfDocument::Error::None);
        QCOMPARE(document.pageCount(), 1);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelExportTool)
#include "test_label_export_tool.moc"
