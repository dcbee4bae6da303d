/*
 * Paints one label holding text, time, serial number, codes, a shape, a table and a missing
 * picture, saves it as a PNG beside the test program, and decodes its codes again. sheetElements()
 * lays out the JSON and paintSheet() draws it. The test then cuts a region around each code out of
 * the finished sheet and compares the texts read. The expected list follows the order in which the
 * codes are added, so reordering them changes both.
 */
#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"
#include "support/code_reading.h"
#include "support/painting.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QtTest>

namespace {

Json element(const char *keys, double x, double y, double width, double height)
{
    // Place and size are written over whatever the JSON text held.
    Json map = decodeLabelJson(keys);
    map["x"] = x;
    map["y"] = y;
    map["width"] = width;
    map["height"] = height;
    return map;
}

// Text styles in the left column, time and serial number below them, the codes to the right, then one shape,
// one table and one picture: every kind of element on one 90 × 64 mm label.
Json sheetElements()
{
    Json all = Json::array();
    const char *texts[] = {
        R"({"type":"text","content":"Plain text","fontSize":22.0})",
        R"({"type":"text","content":"Bold red","fontSize":22.0,"fontWeight":true,"fontColor":"c62828"})",
        R"({"type":"text","content":"Italic slant","fontSize":22.0,"fontStyle":true})",
        R"({"type":"text","content":"Underline","fontSize":22.0,"fontDecoration":1,"textAlign":1})",
        R"({"type":"text","content":"Strike-through","fontSize":22.0,"fontDecoration":2,"textAlign":2})",
        R"({"type":"text","content":"Inverted italic","fontSize":22.0,"invert":true,"fontStyle":true,"textAlign":1})",
        R"({"type":"text","content":"Half opacity","fontSize":22.0,"opacity":50,"fontFamily":"microsoft_yahei"})",
        R"({"type":"text","content":"Spread wide","fontSize":22.0,"textAlign":3})",
        R"({"type":"text","content":"标签打印 KaiTi","fontSize":22.0,"fontFamily":"kaiti","letterSpacing":2.0})",
    };
    double y = 10;
    for (const char *text : texts) {
        all.push_back(element(text, 10, y, 250, 36));
        // Boxes of 36 at steps of 42 leave gaps of 6. After nine texts y is 388, where the time
        // element goes; the serial number follows at 432.
        y += 42;
    }
    // In a raw string \n stays two characters, which the JSON decoder then turns into a line
    // break.
    all.push_back(element(R"({"type":"text","content":"竖排\nAB","fontSize":22.0,"textReversed":true,"textAlign":1})",
                          270, 10, 70, 120));
    all.push_back(
        element(R"({"type":"time","dateFormat":"YYYY-MM-DD HH:MM","fontSize":22.0,"dayDelta":30})", 10, y, 250, 36));
    all.push_back(element(R"({"type":"serial_number","prefixCode":"SN-","content":"SN-01#\nSN-02#\nSN-03#",
                              "fontSize":18.0,"lineSpacing":2.0,"textAlign":1})",
                          10, y + 44, 250, 70));

    const char *codes[] = {
        R"({"type":"barcode","barcodeType":"code128","content":"QEMBRA-128","fontSize":16.0})",
        R"({"type":"barcode","barcodeType":"code39","content":"CODE-39","fontSize":16.0,"textPosition":"above"})",
        R"({"type":"barcode","barcodeType":"ean13","content":"590123412345","fontSize":16.0,"textAlign":3})",
        R"({"type":"barcode","barcodeType":"ean8","content":"9638507","fontSize":16.0,"fontStyle":true})",
        R"({"type":"barcode","barcodeType":"upca","content":"03600029145","fontSize":16.0,"fontWeight":true})",
        R"({"type":"barcode","barcodeType":"itf","content":"12345","fontSize":16.0,"textPosition":"none"})",
    };
    // Two columns at x 360 and 630, three rows at y 10, 120 and 230; i / 2 is an integer division,
    // so two codes share a row. The count 6 must follow the length of the array.
    for (int i = 0; i < 6; ++i)
        all.push_back(element(codes[i], 360 + (i % 2) * 270, 10 + (i / 2) * 110, 240, 90));
    const char *matrices[] = {
        R"({"type":"qrcode","qrCodeType":"qr_code","errorCorrectionLevel":"H","content":"Qembra QR H","textPosition":"none"})",
        R"({"type":"qrcode","qrCodeType":"pdf417","content":"PDF417 label","fontSize":14.0})",
        R"({"type":"qrcode","qrCodeType":"data_matrix","content":"DM-2024","fontSize":14.0,"textPosition":"above"})",
        R"({"type":"qrcode","qrCodeType":"aztec","content":"Aztec 标签","fontSize":14.0})",
    };
    // Four boxes of 180 with gaps of 20, starting 30 below the last barcode row, which ends at
    // 320. The gaps leave room for the margins of readingRegion().
    for (int i = 0; i < 4; ++i)
        all.push_back(element(matrices[i], 360 + i * 200, 350, 180, 180));

    all.push_back(element(R"({"type":"shape","shapeType":"ellipse","strokeColor":"1a237e","strokeWidth":3.0,
                              "lineStyle":"dashed"})",
                          360, 560, 180, 120));
    all.push_back(element(R"({"type":"table","tableRows":2,"tableCols":2,"tableBorderWidth":2.0,"fontSize":16.0,
                              "tableCellContents":[["Item","Qty"],["Tea","12"]]})",
                          560, 560, 240, 120));
    all.push_back(element(R"({"type":"image","imagePath":"/no/such/picture.png"})", 820, 560, 120, 120));
    // Numbered last, when the list is complete, so that the ids are distinct and follow its order.
    for (qsizetype i = 0; i < qsizetype(all.size()); ++i)
        all[i]["id"] = "element-" + std::to_string(i);
    return all;
}

void paintSheet(QPainter &painter, const Json &label, const QSizeF &box)
{
    paintLabelBox(painter, label, box);
    for (const Json &item : label["elements"]) {
        painter.save();
        // A plain move is enough here, since no element in the list has a rotation.
        painter.translate(item["x"].get<double>(), item["y"].get<double>());
        paintLabelElement(painter, item, {});
        painter.restore();
    }
}

QRect readingRegion(const Json &item)
{
    // Adds 8 pixels on each side so that the reader sees some white around the code. The first
    // barcode, 240 × 90 at (360, 10), gives 256 × 106 at (352, 2). Neighbouring elements are at
    // least 20 away, so none of them enters the region.
    return QRect(int(item["x"].get<double>()) - 8, int(item["y"].get<double>()) - 8,
                 int(item["width"].get<double>()) + 16, int(item["height"].get<double>()) + 16);
}

} // namespace

class TestLabelSheetEveryKind : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void writesTheSheetAndItsCodesDecode()
    {
        Json label = decodeLabelJson(R"({"width":90.0,"height":64.0,"bgColor":"ffffff","bgAlpha":1.0})");
        label["elements"] = sheetElements();
        // 90 × 64 mm at 15 pixels a millimetre.
        const QSizeF box(1350, 960);
        const QImage sheet = paintedOnWhite(box.toSize(), [&](QPainter &painter) { paintSheet(painter, label, box); });
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("label_sheet_every_kind.png");
        QVERIFY(sheet.save(path));
        qInfo().noquote() << "sheet written to" << path;

        // Some texts come back longer than stored. EAN and UPC codes gain their check digit:
        // 590123412345 has the weighted sum 17 + 3 × 22 = 83, so a 7 completes it to 90. ITF
        // encodes digits in pairs, and the element's 12345 is read as 012345.
        const QStringList expected = {
            "QEMBRA-128", "CODE-39",     "5901234123457", "96385074", "036000291452",
            "012345",     "Qembra QR H", "PDF417 label",  "DM-2024",  QString::fromUtf8("Aztec 标签")};
        QStringList read;
        for (const Json &item : label["elements"]) {
            const std::string type = item["type"];
            // The other kinds carry no code and are passed over, so the list read has ten entries:
            // six barcodes, then four 2-D codes.
            if (type == "barcode" || type == "qrcode")
                read.append(readSymbol(sheet, readingRegion(item)).text);
        }
        QCOMPARE(read, expected);
    }
};

QEMBRA_TEST_MAIN(TestLabelSheetEveryKind)
#include "test_label_sheet_every_kind.moc"
