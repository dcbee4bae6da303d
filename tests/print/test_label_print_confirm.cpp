/*
 * Checks the path from the user's print settings to a call on the printing service: reading the
 * copies and offset texts, building the print data, page format and file name, refusing a label
 * the printer cannot hold, and choosing the operation that sends the job. The small helpers are
 * tested by value. The routing and refusal tests run the whole confirmation against a recording
 * service and then compare the recorded calls and the captured log lines. Refusal sentences are
 * compared word for word, so the language loaded in the shared translations matters to the order
 * of steps.
 */
#include "helper_print.h"
#include "helper_print_dialog.h"
#include "support/console_capture.h"
#include "support/test_main.h"

#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "print/label_print_confirm.h"
#include "print/label_print_preview_dialog.h"
#include "print/qb_printer_list_hint.h"
#include "print/recording_printing_service.h"
#include "services/label_file_name.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QtTest>

// Test table columns hold their values by meta type, which routes_data needs for these two types.
// The macro specialises a Qt template, so it has to stay outside the anonymous namespace.
Q_DECLARE_METATYPE(QList<PrinterRecord>)
Q_DECLARE_METATYPE(PrintingCapabilities)

namespace {

// Wider than tall on purpose: the job's own page (60 × 40) and the upright format (40 × 60) then
// differ, so a test can tell which of the two a call received. Without elements the page stays
// blank.
Json sixtyByForty()
{
    return decodeLabelJson(R"({"width":60.0,"height":40.0,"elements":[]})");
}

// The confirmation's log lines with the byte lengths written as "#".
QStringList confirmLines(const ConsoleCapture &console)
{
    // The pattern also matches the tail of longer keys: "labelFinalLen=5321" becomes
    // "labelFinalLen=#" and "singleLen=5321" becomes "singleLen=#". Lines keep their order, which
    // routes() relies on when it reads the first two by index.
    QStringList lines;
    for (const QString &line : console.lines())
        if (line.startsWith(QLatin1String("[LabelPrintConfirm]")))
            lines.append(
                QString(line).replace(QRegularExpression(QStringLiteral("Len=\\d+")), QStringLiteral("Len=#")));
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. Each test builds its own service and settings; the translations are the one
// state the tests share.
class TestLabelPrintConfirm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once before the first test. The folder of translations comes from the environment
    // variable QEMBRA_ASSETS, so the tests have to be started with it set.
    void initTestCase()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en");
    }

    // Text that cannot be read as a whole number counts as one copy, and readable numbers are held
    // within 1 to 999.
    void copies_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("copies");
        QTest::newRow("spaces") << " 3 " << 3;
        QTest::newRow("letters") << "abc" << 1;
        QTest::newRow("zero") << "0" << 1;
        QTest::newRow("negative") << "-2" << 1;
        // A fraction is rejected as a whole and gives 1; it is not cut down to 2.
        QTest::newRow("fraction") << "2.5" << 1;
        QTest::newRow("too many") << "1500" << 999;
        // A 0x prefix is read as base 16, so 0x10 is 1 × 16 + 0 = 16 copies, neither 0 nor 10.
        QTest::newRow("hexadecimal") << "0x10" << 16;
        QTest::newRow("plus sign") << "+4" << 4;
        QTest::newRow("two signs") << "--4" << 1;
        QTest::newRow("empty") << "" << 1;
    }

    void copies()
    {
        QFETCH(QString, text);
        QFETCH(int, copies);
        QCOMPARE(parsePrintCopies(text), copies);
    }

    // The typed offset is added to the label's own hOffset of 1 mm, and only a positive sum widens
    // the 40 mm page: 1 + 1.5 = 2.5 gives 42.5, while 1 - 4 = -3 leaves 40.
    void offsetsAddToTheLabels_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("hOffset");
        QTest::addColumn<double>("pageWidthMm");
        QTest::newRow("1 + 1.5 grows the page") << " 1.5 " << 2.5 << 42.5;
        QTest::newRow("1 - 4 does not") << "-4" << -3.0 << 40.0;
        // Unreadable text adds nothing, so the label's own 1 mm remains and the page is 41 mm
        // wide.
        QTest::newRow("unreadable is 0") << "abc" << 1.0 << 41.0;
        // Number parsers may accept "inf"; added as it is, it would make the page endlessly wide.
        QTest::newRow("not finite is 0") << "inf" << 1.0 << 41.0;
    }

    void offsetsAddToTheLabels()
    {
        QFETCH(QString, text);
        QFETCH(double, hOffset);
        QFETCH(double, pageWidthMm);
        LabelPrintSettings settings;
        settings.labelData = decodeLabelJson(R"({"width":40.0,"height":30.0,"hOffset":1})");
        settings.hOffsetText = text;
        const Json printData = labelPrintData(settings);
        QCOMPARE(printData["hOffset"].get<double>(), hOffset);
        // Neither the label nor this test sets a vertical offset, yet the print data carries the
        // key with 0.
        QCOMPARE(printData["vOffset"].get<double>(), 0.0);
        // Portrait turns the wide page upright: its height is the label's grown width.
        QVERIFY(qAbs(labelPrintPageFormat(printData, false).height - pageWidthMm * kPt) < 1e-6);
    }

    // The label's own scale of 2 is dropped while customLayout is not switched on. Once it is, the
    // scale from the settings replaces the label's instead of multiplying it: the result is 0.5,
    // not 2 × 0.5 = 1.
    void contentScale()
    {
        LabelPrintSettings settings;
        settings.labelData = decodeLabelJson(R"({"width":40.0,"height":30.0,"elementContentScale":2})");
        QVERIFY(!labelPrintData(settings).contains("elementContentScale"));
        settings.customLayout = true;
        settings.customElementScale = 0.5;
        QCOMPARE(labelPrintData(settings)["elementContentScale"].get<double>(), 0.5);
    }

    // Portrait puts the shorter side across, whichever way the label was drawn. Landscape swaps
    // the label's sides. A 60 × 40 label therefore gets 40 × 60 both ways, while 30 × 50 stays as
    // it is in portrait and becomes 50 × 30 in landscape.
    void formats_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QSizeF>("formatMm");
        QTest::newRow("60 x 40 portrait") << 60.0 << 40.0 << false << QSizeF(40, 60);
        QTest::newRow("60 x 40 landscape") << 60.0 << 40.0 << true << QSizeF(40, 60);
        QTest::newRow("30 x 50 portrait") << 30.0 << 50.0 << false << QSizeF(30, 50);
        QTest::newRow("30 x 50 landscape") << 30.0 << 50.0 << true << QSizeF(50, 30);
    }

    void formats()
    {
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(bool, landscape);
        QFETCH(QSizeF, formatMm);
        Json label = Json::object();
        label["width"] = width;
        label["height"] = height;
        const PdfPageFormat format = labelPrintPageFormat(label, landscape);
        QVERIFY(qAbs(format.width - formatMm.width() * kPt) < 1e-6);
        QVERIFY(qAbs(format.height - formatMm.height() * kPt) < 1e-6);
        QCOMPARE(format.margins, QMarginsF());
    }

    void fileNames_data()
    {
        QTest::addColumn<QString>("labelName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("no name") << ""
                                 << "label.pdf";
        QTest::newRow("only blanks") << "   "
                                     << "label.pdf";
        QTest::newRow("Box A") << "Box A"
                               << "Box A.pdf";
        // The expected name is computed with labelFileBaseName, so this row holds the two
        // functions together without fixing the exact text.
        QTest::newRow("a path") << "../x" << labelFileBaseName("../x") + ".pdf";
    }

    void fileNames()
    {
        QFETCH(QString, labelName);
        QFETCH(QString, fileName);
        QCOMPARE(labelPrintFileName(labelName), fileName);
        // Checks the expected name, which the line before has shown equal to the result: a label
        // name must not lead into another folder.
        QVERIFY(!fileName.contains('/') && !fileName.contains('\\'));
    }

    // Each row gives the printers and capabilities, then the route expected in the log, the
    // service operation, how often it is called and the printer it goes to. An empty printedOn
    // means that the printer of the call is not compared.
    void routes_data()
    {
        QTest::addColumn<QList<PrinterRecord>>("printers");
        QTest::addColumn<bool>("noPrinter");
        QTest::addColumn<PrintingCapabilities>("capabilities");
        QTest::addColumn<QString>("copies");
        QTest::addColumn<QString>("routeLine");
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("operationCount");
        QTest::addColumn<QString>("printedOn");

        // These initialisers go by position: noDirect clears the second field, noShare the third
        // and noRaster the fourth. Reordering the fields of PrintingCapabilities would change what
        // the rows test without a compile error.
        const PrintingCapabilities all{true, true, true, true};
        const PrintingCapabilities noShare{true, true, false, true};
        const PrintingCapabilities noDirect{true, false, true, true};
        const PrintingCapabilities noRaster{true, true, true, false};
        const QList<PrinterRecord> microsoft{printerNamed("Microsoft Print to PDF")};
        const QList<PrinterRecord> laser{printerNamed("Office Laser")};
        QTest::newRow("1 share") << microsoft << false << all << "1"
                                 << "path=sharePdf virtual"
                                 << "sharePdf" << 1 << "";
        QTest::newRow("2 pseudo printer")
            << QList<PrinterRecord>{QbPrinterListHint::layoutOnlyPrinter()} << false << all << "1"
            << "path=layoutPdf layoutOnly"
            << "layoutPdf" << 1 << "";
        QTest::newRow("3a wps fallback") << QList<PrinterRecord>{printerNamed("WPS PDF")} << false << noShare << "1"
                                         << "path=layoutPdf wps fallback"
                                         << "layoutPdf" << 1 << "";
        // The job is meant for WPS PDF but goes to Microsoft Print to PDF, because that printer is
        // in the list too. With WPS PDF alone, as in the row before, the layout operation is used.
        QTest::newRow("3b wps to microsoft")
            << QList<PrinterRecord>{printerNamed("WPS PDF", true), printerNamed("Microsoft Print to PDF")} << false
            << noShare << "1"
            << "path=directPrintPdf wps->ms"
            << "directPrintPdf" << 1 << "Microsoft Print to PDF";
        QTest::newRow("4 not direct") << laser << false << noDirect << "1"
                                      << "path=layoutPdf default"
                                      << "layoutPdf" << 1 << "";
        // A printer is listed but none is chosen, so even with direct printing available the job
        // goes to the layout operation.
        QTest::newRow("5 no printer") << laser << true << all << "1"
                                      << "path=layoutPdf default"
                                      << "layoutPdf" << 1 << "";
        // Without rasterising the copies cannot be merged into one PDF, so the one-page PDF is
        // sent five times. The next row can merge them and sends five pages in one call.
        QTest::newRow("6 single copies") << laser << false << noRaster << "5"
                                         << "path=directPrintPdf multiCopy singleLen=#"
                                         << "directPrintPdf" << 5 << "Office Laser";
        QTest::newRow("7 single") << laser << false << all << "5"
                                  << "path=directPrintPdf single"
                                  << "directPrintPdf" << 1 << "Office Laser";
        QTest::newRow("7 microsoft without share") << microsoft << false << noShare << "1"
                                                   << "path=directPrintPdf single"
                                                   << "directPrintPdf" << 1 << "Microsoft Print to PDF";
    }

    void routes()
    {
        QFETCH(QList<PrinterRecord>, printers);
        QFETCH(bool, noPrinter);
        QFETCH(PrintingCapabilities, capabilities);
        QFETCH(QString, copies);
        QFETCH(QString, routeLine);
        QFETCH(QString, operation);
        QFETCH(int, operationCount);
        QFETCH(QString, printedOn);
        RecordingPrintingService service;
        service.reportedCapabilities = capabilities;
        LabelPrintSettings settings;
        settings.labelData = sixtyByForty();
        settings.labelName = QStringLiteral("Box A");
        settings.printers = printers;
        if (!noPrinter)
            settings.printer = QbPrinterListHint::preferredPrinter(printers);
        settings.copiesText = copies;

        ConsoleCapture console;
        QVERIFY(confirmLabelPrint(service, settings, [] { return true; }));
        const QStringList lines = confirmLines(console);
        QVERIFY2(lines.size() >= 2, qPrintable(lines.join('\n')));
        // A single copy needs no merging, so it counts as merged even where rasterising is not
        // available.
        const bool merged = capabilities.canRaster || copies == "1";
        // At 72 points to 25.4 mm, 60 mm are 170.0787 points and 40 mm are 113.3858. The expanded
        // format is thus the label as drawn, 60 × 40, and the format is the same page turned
        // upright.
        QCOMPARE(lines[0],
                 QStringLiteral("[LabelPrintConfirm] printer=%1 landscape=false mergedOk=%2 copies=%3 "
                                "expandedFmt w=170.07874015748033 h=113.38582677165356 "
                                "format w=113.38582677165356 h=170.07874015748033 labelFinalLen=# "
                                "canShare=%4 directPrint=%5 canRaster=%6")
                     .arg(settings.printer ? settings.printer->name : "null", merged ? "true" : "false",
                          QString::number(parsePrintCopies(copies)), capabilities.canShare ? "true" : "false",
                          capabilities.directPrint ? "true" : "false", capabilities.canRaster ? "true" : "false"));
        QCOMPARE(lines[1], "[LabelPrintConfirm] " + routeLine);
        // The steps of building the job are no part of a user's console.
        QCOMPARE(
            console.lines().filter(QRegularExpression("^\\[(buildLabelPrintJobPdf|applyLandscape|composeLabel)\\]")),
            QStringList());

        // Only calls of the expected operation are looked at here; which route was taken is
        // settled by the log line above.
        const QList<RecordingPrintingService::Call> sent = service.callsOf(operation);
        QCOMPARE(sent.size(), operationCount);
        for (const RecordingPrintingService::Call &call : sent) {
            QCOMPARE(call.name, QStringLiteral("Box A.pdf"));
            if (!printedOn.isEmpty())
                QCOMPARE(call.printer->name, printedOn);
            if (operation != "sharePdf") {
                // The system print dialog starts on the job's own page; a direct print takes the format as a hint.
                const QSizeF formatMm = operation == "layoutPdf" ? QSizeF(60, 40) : QSizeF(40, 60);
                QVERIFY(qAbs(call.format.width - formatMm.width() * kPt) < 1e-6
                        && qAbs(call.format.height - formatMm.height() * kPt) < 1e-6);
                // One call has to carry all copies as pages (five in the row "7 single"), while
                // repeated calls carry one page each.
                QCOMPARE(pdfPageSizes(call.pdf).size(), operationCount == 1 ? parsePrintCopies(copies) : 1);
            }
        }
        // Each layout callback logs the paper it was given.
        const QString layoutTag = operationCount > 1 ? "onLayoutSingle paper" : "onLayout paper";
        // Sharing takes no layout callback, so it has no such lines. Otherwise there is one per
        // call: five onLayoutSingle lines for five separate copies.
        if (operation != "sharePdf")
            QCOMPARE(lines.filter("[LabelPrintConfirm] " + layoutTag).size(), operationCount);
        const QString paperLine = operation == "layoutPdf" ? "onLayout paper w=170\\.07874015748033 h=113\\.38582677165356 "
                                                           : "onLayout paper w=113\\.38582677165356 h=170\\.07874015748033 ";
        // The row with five calls logs under the other tag and is left out. The shared job does
        // get here, with an operation count of 1, and must have no paper line at all.
        if (operation == "layoutPdf" || operationCount == 1)
            QVERIFY(lines.filter(QRegularExpression(paperLine + "mLTRB=0\\.0,0\\.0,0\\.0,0\\.0 labelFinalLen=#")).size()
                    == (operation == "sharePdf" ? 0 : 1));
    }

    // A label no size of the printer holds is refused before anything is drawn or sent, with a sentence naming the
    // label, its size and the printer's limit (a label wider than the roll, its width and the roll's); a roll takes
    // a label a hair wider than its width as the roll, and any narrower one, and paper of a fixed size takes any
    // label, as large as fits.
    void aLabelThePrinterCannotHoldIsRefused_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QString>("paper"); // "roll", "custom" or "a4"
        // The whole refusal sentence, or empty where the label has to be accepted.
        QTest::addColumn<QString>("said");
        const QString roll56 = QStringLiteral("Roll 56");
        QTest::newRow("999 mm on a roll of at most 500 mm")
            << R"({"width":56,"height":999})" << false << "roll"
            << R"(The label "Box A" (56 × 999 mm) does not fit the printer Roll 56, which takes pages of at most )"
               R"(56 × 500 mm: nothing was printed.)";
        // In landscape the 999 mm side runs along the roll, so the length is what fails. The
        // sentence still gives the label's size as the user entered it.
        QTest::newRow("999 mm landscape on that roll")
            << R"({"width":999,"height":56})" << true << "roll"
            << R"(The label "Box A" (999 × 56 mm) does not fit the printer Roll 56, which takes pages of at most )"
               R"(56 × 500 mm: nothing was printed.)";
        // Columns add up across the roll with the spacing between them: 2 × 56 + 2 = 114 mm.
        QTest::newRow("two 56 mm columns on that roll")
            << R"({"width":56,"height":30,"columns":2,"columnSpacing":2})" << false << "roll"
            << R"(The label "Box A" is 114 mm wide, wider than the 56 mm roll of the printer Roll 56: nothing was )"
               R"(printed.)";
        // Landscape turns the label, so its 80 mm height lies across the roll and is compared with
        // the roll's width.
        QTest::newRow("80 mm across in landscape") << R"({"width":40,"height":80})" << true << "roll"
                                                   << R"(The label "Box A" is 80 mm wide, wider than the 56 mm roll )"
                                                      R"(of the printer Roll 56: nothing was printed.)";
        QTest::newRow("narrower than the roll") << R"({"width":30,"height":56})" << false << "roll" << "";
        QTest::newRow("500 mm on that roll") << R"({"width":56,"height":500})" << false << "roll" << "";
        // The comparison needs some slack: 56 mm are 158.7402 points, already a trace more than
        // the roll's 158.74, and 56.0001 mm are 158.7404.
        QTest::newRow("the roll's width to a hair") << R"({"width":56.0001,"height":30})" << false << "roll" << "";
        // The width is 10 × 999 + 9 × 2 = 10008 mm, which the custom size range of 1e5 points
        // (about 35 m) would hold. The picture is what fails: 10008 / 25.4 × 300 is 118204.7,
        // rounded up to 118205 dots, far past 32767.
        QTest::newRow("ten columns of 999 mm, custom sizes only at 300 dpi")
            << R"({"width":999,"height":999,"columns":10,"columnSpacing":2})" << false << "custom"
            << R"(The label "Box A" (10008 × 999 mm) has too many dots for the printer Roll 56 at 300 dpi: its )"
               R"(picture would be 118205 × 11800 dots, and a picture may have at most 32767 dots a side and 64 )"
               R"(megapixels. Nothing was printed.)";
        QTest::newRow("999 mm on A4") << R"({"width":56,"height":999})" << false << "a4" << "";
    }

    void aLabelThePrinterCannotHoldIsRefused()
    {
        QFETCH(QString, label);
        QFETCH(bool, landscape);
        QFETCH(QString, paper);
        QFETCH(QString, said);
        const PrinterRecord roll{QStringLiteral("Roll 56"), QStringLiteral("Roll 56")};
        RecordingPrintingService service;
        service.printers = {roll};
        // In millimetres the roll is 56 wide with a default length of 300, and its range runs from
        // 10 to 500 long. Both ends of the range have the same width, which leaves only the length
        // free.
        if (paper == "roll")
            service.paper = PdfPageFormat{158.74, 850.39, {}, 203, true,
                                          PageSizeRange{QSizeF(158.74, 28.35), QSizeF(158.74, 1417.32)}};
        else if (paper == "custom")
            // A printer of custom sizes only has no paper of its own.
            service.paper = PdfPageFormat{0, 0, {}, 300, true, PageSizeRange{QSizeF(36, 36), QSizeF(1e5, 1e5)}};
        else
            service.paper = PdfPageFormat{595, 842, {}, 300, false};
        LabelPrintSettings settings;
        settings.labelData = decodeLabelJson(label.toStdString());
        settings.labelName = QStringLiteral("Box A");
        settings.printers = service.printers;
        settings.printer = roll;
        settings.landscape = landscape;
        // No refusal is turned into an empty string here, to match the rows whose sentence is
        // empty.
        QCOMPARE(labelPrintRefusal(settings, *service.paper).value_or(QString()), said);
        // Accepted labels end here; only a refusal is followed through the confirmation.
        if (said.isEmpty())
            return;
        ConsoleCapture console;
        const PrintOutcome outcome = confirmLabelPrint(service, settings, [] { return true; });
        QVERIFY(!outcome.taken());
        QCOMPARE(outcome.reason, said);
        QVERIFY(service.callsOf("directPrintPdf").isEmpty());
        QVERIFY(service.callsOf("rasterisePdf").isEmpty());
        // Comparing the whole list shows that the refusal is the only line logged: neither the
        // summary nor a route line may come with it.
        QCOMPARE(confirmLines(console), QStringList{"[LabelPrintConfirm] refused " + said});
    }

    // The refusal is said in the user's language.
    void aRefusalIsSaidInTheUsersLanguage()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "zh");
        // A failing QCOMPARE returns from the test at once, so the guard, not a last statement,
        // brings English back. Otherwise tests run afterwards would compare their English
        // sentences with Chinese ones.
        const auto english = qScopeGuard(
            [] { Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en"); });
        LabelPrintSettings settings;
        settings.labelData = decodeLabelJson(R"({"width":56,"height":999})");
        settings.labelName = QStringLiteral("Box A");
        settings.printer = PrinterRecord{QStringLiteral("Roll 56"), QStringLiteral("Roll 56")};
        const PdfPageFormat roll{158.74, 850.39, {}, 203, true,
                                 PageSizeRange{QSizeF(158.74, 28.35), QSizeF(158.74, 1417.32)}};
        // The limits are the roll's range turned back into millimetres: 158.74 points are 56 mm
        // and 1417.32 points are 500 mm.
        QCOMPARE(labelPrintRefusal(settings, roll).value_or(QString()),
                 QStringLiteral("标签“Box A”（56 × 999 毫米）超出打印机 Roll 56 可接受的最大尺寸 56 × 500 毫米：未打印任何内容。"));
    }
};

// The class with Q_OBJECT is declared in a source file, so the generated .moc has to be included
// after it; without that its meta-object code would be missing when linking.
QEMBRA_TEST_MAIN(TestLabelPrintConfirm)
#include "test_label_print_confirm.moc"
