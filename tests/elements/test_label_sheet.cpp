/*
 * Paints one label with shapes, a table and pictures and saves it as a PNG beside the test
 * program. sheetElements() builds the JSON, paintSheet() draws the box and then the elements in
 * list order, and the test compares a few pixels. Positions are fixed numbers shared between the
 * element list and the sampled pixels, so moving an element means moving its sample too.
 */
#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"
#include "support/painting.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QPainter>
#include <QtTest>

namespace {

// A colourful picture: hue across, lightness down.
QString rainbowPicture()
{
    QImage image(120, 80, QImage::Format_ARGB32);
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 120; ++x)
            image.setPixelColor(x, y, QColor::fromHsl(x * 3, 220, 60 + y * 2));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The PNG is built in memory and travels inside the label's JSON, so the test needs no picture
    // file on disk.
    return dataAddress(png);
}

Json sheetElements()
{
    Json elements = Json::array();
    const char *types[] = {"line", "rect", "circle", "ellipse", "triangle"};
    const char *styles[] = {"solid", "dashed", "dotted", "dashdot"};
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col) {
            Json shape =
                decodeLabelJson(R"({"type":"shape","strokeColor":"1a237e","strokeWidth":2.0,"fillMode":"none"})");
            shape["shapeType"] = types[col];
            shape["lineStyle"] = styles[row];
            // Steps of 110 and 90 leave 10 between boxes of 100 × 80. The last column ends at 550
            // and the last row at 360, clear of the shapes from x 560 and the table from y 380.
            shape["x"] = 10.0 + col * 110;
            shape["y"] = 10.0 + row * 90;
            shape["width"] = 100.0;
            shape["height"] = col == 0 ? 40.0 : 80.0;
            elements.push_back(shape);
        }
    Json rounded = decodeLabelJson(R"({"type":"shape","shapeType":"rect","strokeColor":"c62828","strokeWidth":3.0,
        "lineStyle":"dashed","cornerRadius":16.0,"x":560.0,"y":10.0,"width":100.0,"height":80.0})");
    elements.push_back(rounded);
    Json filled = decodeLabelJson(R"({"type":"shape","shapeType":"triangle","strokeColor":"c62828","strokeWidth":3.0,
        "fillMode":"fill","x":560.0,"y":100.0,"width":100.0,"height":80.0,"rotation":15.0})");
    elements.push_back(filled);

    // A span of 2 × 2 at the first cell merges four cells, and the cells it covers carry span 0.
    // Weights 2, 1, 1 divide the width of 330 into about 165, 82.5 and 82.5.
    Json table = decodeLabelJson(R"({"type":"table","id":"table-1","x":10.0,"y":380.0,"width":330.0,"height":150.0,
        "tableRows":3,"tableCols":3,"tableBorderWidth":2.0,"fontSize":16.0,"tableColWeights":[2,1,1],
        "tableCellContents":[["Merged region","",""],["","","Right"],["Bold","Italic","Reversed"]],
        "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]],
        "tableCellTextStyle":[[{"fontColor":"c62828"},null,null],[null,null,{"textAlign":2}],
            [{"fontWeight":true},{"fontStyle":true,"fontDecoration":1},{"textReversed":true}]],
        "tableCellSelection":[[0,2],[2,1]]})");
    elements.push_back(table);

    Json plain = decodeLabelJson(R"({"type":"image","id":"image-1","x":360.0,"y":380.0,"width":140.0,"height":70.0})");
    plain["imagePath"] = rainbowPicture().toStdString();
    elements.push_back(plain);
    // The copy is made after imagePath is set, so both elements show the same picture and differ
    // in place, filter and contrast.
    Json preset = plain;
    preset["id"] = "image-2";
    preset["y"] = 460.0;
    preset["imageSimpleFilter"] = "vintage";
    preset["imageContrast"] = 0.8;
    elements.push_back(preset);
    Json broken = decodeLabelJson(R"({"type":"image","id":"image-3","x":520.0,"y":380.0,"width":140.0,"height":150.0,
        "imagePath":"/no/such/picture.png"})");
    elements.push_back(broken);
    return elements;
}

// Places each element's box as the canvas and the export do: at x, y, turned about its centre.
void paintSheet(QPainter &painter, const Json &label, const QSizeF &box)
{
    paintLabelBox(painter, label, box);
    for (const Json &element : label["elements"]) {
        const QSizeF size = labelElementBoxSize(element);
        painter.save();
        // The painter applies the last step first: the box is moved so that its centre is the
        // origin, turned, then moved to its place. The triangle at (560, 100), 100 × 80, turns
        // about (610, 140). save() and restore() keep one element's turn from reaching the next.
        painter.translate(element.value("x", 0.0) + size.width() / 2, element.value("y", 0.0) + size.height() / 2);
        painter.rotate(element.value("rotation", 0.0));
        painter.translate(-size.width() / 2, -size.height() / 2);
        ElementPaintOptions options;
        // Tables are painted as selected so that their tableCellSelection shows.
        options.selected = element.value("type", "") == "table";
        paintLabelElement(painter, element, options);
        painter.restore();
    }
}

} // namespace

class TestLabelSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writesTheSheet()
    {
        Json label = decodeLabelJson(R"({"width":45.0,"height":36.0,"bgColor":"fff8e1","bgAlpha":1.0,"shape":1})");
        label["elements"] = sheetElements();
        // 45 × 36 at 15 pixels a unit.
        const QSizeF box(675, 540);
        const QImage sheet = paintedOnWhite(box.toSize(), [&](QPainter &painter) { paintSheet(painter, label, box); });
        const QString path = QDir(QCoreApplication::applicationDirPath()).filePath("elements_sheet.png");
        // Saved before the pixels are checked, so a failing comparison still leaves the picture to
        // look at.
        QVERIFY(sheet.save(path));
        qInfo().noquote() << "sheet written to" << path;

        QVERIFY(inkedPixelCount(sheet) > 5000);
        QVERIFY(coloursClose(sheet.pixel(530, 390), QColor(0xE0, 0xE0, 0xE0)));         // the broken picture's grey box
        // x 300 lies in the third column, which starts near 257, and y 400 in the first of three
        // rows of about 50. The cell has no text, so its highlight can be matched exactly.
        QVERIFY(coloursClose(sheet.pixel(340 - 40, 400), QColor(0xE8, 0xF4, 0xFF), 0)); // selected cell (0, 2)
    }
};

QEMBRA_TEST_MAIN(TestLabelSheet)
#include "test_label_sheet.moc"
