/*
 * Builds a table of broken or extreme label files as JSON text, with what opening, exporting and
 * clip decoding must give for them, and turns a row into a real file on request. A data-driven
 * test calls addHostileLabelFileRows() in its data function, which hands on only the row's index;
 * the test function takes that row from hostileLabelFiles() and writes it with
 * makeHostileLabelFile(). Where drawing writes a warning, expectHostileConsoleLine() has to run
 * before the drawing. The list is built anew at each call, so an index stays valid only because
 * the order of the rows is fixed.
 */
#include "support/hostile_label_files.h"

#include "model/label_limits.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

namespace {

// The brackets balance, nesting(3) giving [[[]]], so depth is the only thing unusual about the
// text.
QByteArray nesting(int levels)
{
    return QByteArray(levels, '[') + QByteArray(levels, ']');
}

// A comma goes before every entry but the first: repeated("{}", 2) gives [{},{}], and a count of 0
// gives []. The entry is copied in as it is, so it must be JSON text already. The row of 10,001
// elements strips the outer brackets again, because label() writes its own.
QByteArray repeated(const QByteArray &entry, int count)
{
    QByteArray list = "[";
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + entry;
    return list + "]";
}

// A FIFO nobody writes to, made once for the test program: a reader that opens it waits for ever.
QString silentFifo()
{
    // Both statics are set up at the first call, the folder before the path that lies in it. The
    // folder stays until the program ends, so pictures made at different times in one run name the
    // same FIFO.
    static QTemporaryDir folder;
    static const QString path = [] {
        const QString fifo = folder.filePath(QStringLiteral("silent"));
        ::mkfifo(QFile::encodeName(fifo).constData(), 0600);
        return fifo;
    }();
    return path;
}

// An SVG picture as a data address that draws a square and names the FIFO and a file outside it.
QByteArray svgNamingOutsideFiles()
{
    const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                           R"(width="40" height="40"><rect width="40" height="40" fill="teal"/><image xlink:href=")"
                           + QFile::encodeName(silentFifo())
                           + R"(" width="20" height="20"/><image href="/etc/hostname" width="9" height="9"/></svg>)";
    // Base64 holds no quotes or backslashes, so the address can stand inside a JSON string without
    // escaping.
    return "data:image/svg+xml;base64," + svg.toBase64();
}

// `count` image elements in a grid over a 100 × 100 mm label, each a small SVG of its own as a data address.
QByteArray smallSvgPictures(int count)
{
    // Twenty pictures go in a row, 70 apart and 60 wide, which leaves gaps of 10: for i = 21
    // column and row are both 1, so x and y are 80. The result has no outer brackets, since
    // label() adds them.
    QByteArray elements;
    for (int i = 0; i < count; ++i) {
        // The fill changes with i, 102030 for the first picture and 102a3b for the second, so no
        // two pictures share a data address. With 400 pictures the last is 1fc755, still six
        // digits.
        const QByteArray svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24"><circle cx="12" )"
                               R"(cy="12" r="10" fill="#)"
                               + QByteArray::number(0x102030 + i * 0x0a0b, 16).rightJustified(6, '0') + R"("/></svg>)";
        elements += QByteArray(i ? "," : "") + R"({"type":"image","x":)" + QByteArray::number(10 + (i % 20) * 70) + R"(.0,"y":)"
                    + QByteArray::number(10 + (i / 20) * 70) + R"(.0,"width":60.0,"height":60.0,"imagePath":")"
                    + "data:image/svg+xml;base64," + svg.toBase64() + R"("})";
    }
    return elements;
}

} // namespace

std::vector<HostileLabelFile> hostileLabelFiles()
{
    // The depth sits in the content of a text element, where a string is usual, so the outer
    // levels look like an ordinary label.
    const QByteArray deepText = R"({"type":"text","x":10.0,"y":10.0,"content":)" + nesting(100000) + "}";
    // Each weight is a finite double, but 1e308 + 1e308 is past the largest one (about 1.8e308),
    // so a plain sum of the weights becomes infinite.
    const QByteArray rowWeights = R"({"type":"table","x":0.0,"y":0.0,"width":300.0,"height":200.0,"tableRows":3,)"
                                  R"("tableCols":2,"tableRowWeights":[1e308,1e308,1]})";
    // The same overflow across 99 columns: the sum is already infinite at the second weight.
    const QByteArray columnWeights = R"({"type":"table","x":0.0,"y":0.0,"width":500.0,"height":200.0,"tableRows":2,)"
                                     R"("tableCols":99,"tableColWeights":)"
                                     + repeated("1e308", 99) + "}";
    // In the shape, x + width is 2e308 and overflows a double, while y + height comes back to 0.
    // In the text, 3e9 is harmless as a double but outside a 32-bit int (2,147,483,647), so a
    // conversion to int has to be bounded first.
    const QByteArray hugeBox = R"({"type":"shape","x":1e308,"y":-1e308,"width":1e308,"height":1e308},)"
                               R"({"type":"text","content":"far","x":-3e9,"y":3e9,"width":3e9,"height":24.0})";
    const QByteArray hugeStrokes =
        R"({"type":"shape","x":10.0,"y":10.0,"width":100.0,"height":80.0,"strokeWidth":1e308},)"
        R"({"type":"table","x":10.0,"y":100.0,"tableBorderWidth":1e308})";
    // The comma after the keys is left out when there are none, so label("", e) gives
    // {"elements":[e]}, a label without sides of its own. Both arguments are pasted in as JSON
    // text without enclosing brackets.
    const auto label = [](const QByteArray &keys, const QByteArray &elements) {
        return "{" + keys + (keys.isEmpty() ? "" : ",") + R"("elements":[)" + elements + "]}";
    };
    // The phrase has 20 characters with its last blank, so 10,000 copies make the 200,000 that the
    // row names speak of.
    const QByteArray longText = QByteArray("Line of a long text ").repeated(10'000);
    const QByteArray svgPicture = R"({"type":"image","x":10.0,"y":10.0,"width":120.0,"height":120.0,"imagePath":")"
                                  + svgNamingOutsideFiles() + R"("})";
    const QByteArray longAztec = R"({"type":"qrcode","x":10.0,"y":10.0,"width":150.0,"height":150.0,)"
                                 R"("qrCodeType":"aztec","content":")"
                                 + QByteArray(20'000, 'A') + R"("})";
    const QByteArray reversed = R"({"type":"text","x":10.0,"y":10.0,"width":300.0,"height":200.0,"textReversed":true,)"
                                R"("textAlign":1,"content":")"
                                + longText + R"("})";
    // The spacing nearly cancels the font size: 14.0 - 13.99999 leaves 0.00001 for the text and
    // 9.0 - 8.999999 leaves 0.000001 for the table. The sums stay above zero, so a check for zero
    // or negative line heights alone does not catch them. The table fills one cell of its 3 × 3.
    const QByteArray tightLines = R"({"type":"text","x":10.0,"y":10.0,"width":300.0,"height":200.0,"fontSize":14.0,)"
                                  R"("lineSpacing":-13.99999,"content":")"
                                  + longText
                                  + R"("},{"type":"table","x":10.0,"y":220.0,"width":300.0,"height":200.0,)"
                                    R"("tableRows":3,"tableCols":3,"fontSize":9.0,"lineSpacing":-8.999999,)"
                                    R"("tableCellContents":[[")"
                                  + longText + R"("]]})";
    // The long text is the barcode's content as well as its caption, so the row expects both a
    // Code128 refusal on the console and an export that fails at the picture.
    const QByteArray spreadCaption = R"({"type":"barcode","x":10.0,"y":10.0,"width":300.0,"height":80.0,"textAlign":3,)"
                                     R"("content":")"
                                     + longText + R"("})";
    // Values go by position: name, content, fifo, opens, exportFailure, clipDecodes, refusal,
    // oversize, consoleLine, sidesHeld. A row that stops early takes the defaults for the rest,
    // and a new field in the middle of the struct would shift the values after it. Opening and
    // clip decoding are judged apart: the row of 10,001 elements is refused as a file yet decodes
    // as a clip.
    return {
        {"nesting of 100,000 levels",
         label(R"("width":40.0,"height":30.0)", deepText),
         false,
         false,
         {},
         false,
         "not a label file"},
        {"overflowing row weights", label(R"("width":40.0,"height":30.0)", rowWeights), false, true, {}, true},
        {"overflowing weights of 99 columns",
         label(R"("width":40.0,"height":30.0)", columnWeights),
         false,
         true,
         {},
         true},
        {"element boxes of 1e308 and 3e9", label(R"("width":40.0,"height":30.0)", hugeBox), false, true, {}, true},
        {"stroke widths of 1e308", label(R"("width":40.0,"height":30.0)", hugeStrokes), false, true, {}, true},
        {"label width 1e308", label(R"("width":1e308,"height":30.0)", ""), false, true, {}, true, "", false, nullptr,
         true},
        {"column spacing 3e9", label(R"("width":40.0,"height":30.0,"columns":2,"columnSpacing":3e9)", ""), false, true,
         QByteArray("picture"), true},
        {"label width infinity",
         label(R"("width":1e999,"height":30.0)", ""),
         false,
         false,
         {},
         false,
         "not a label file"},
        {"element width infinity",
         label("", R"({"type":"shape","width":1e999})"),
         false,
         false,
         {},
         false,
         "not a label file"},
        // Sides below the smallest label open at it, and the window says so once.
        {"negative label sides", label(R"("width":-40.0,"height":-1e308)", ""), false, true, {}, true, "", false,
         nullptr, true},
        {"label width 0", label(R"("width":0.0,"height":30.0)", ""), false, true, {}, true, "", false, nullptr, true},
        {"label height 5 mm", label(R"("height":5.0)", ""), false, true, {}, true, "", false, nullptr, true},
        {"a JSON array",
         R"([{"width":40.0,"height":30.0,"elements":[]}])",
         false,
         false,
         {},
         false,
         "its top level is not an object"},
        {"elements an object",
         R"({"width":40.0,"height":30.0,"elements":{"a":{"type":"text"}}})",
         false,
         false,
         {},
         false,
         "not a label file"},
        {"duplicate keys, the last of the wrong kind",
         R"({"width":40.0,"height":30.0,"elements":[],"elements":{}})",
         false,
         false,
         {},
         false,
         "not a label file"},
        {"duplicate keys, the last readable",
         R"({"width":"wide","height":30.0,"width":50.0,"elements":[]})",
         false,
         true,
         {},
         true},
        {"an SVG picture naming a FIFO and a file",
         label(R"("width":40.0,"height":30.0)", svgPicture),
         false,
         true,
         {},
         true},
        {"Aztec content past its largest symbol",
         label(R"("width":40.0,"height":30.0)", longAztec),
         false,
         true,
         QByteArray("picture"),
         true,
         "",
         false,
         "^\\[LabelSymbolGenerator\\] Aztec refused"},
        {"a vertical text of 200,000 characters",
         label(R"("width":40.0,"height":30.0)", reversed),
         false,
         true,
         {},
         true},
        {"lines spaced at minus their font size",
         label(R"("width":40.0,"height":30.0)", tightLines),
         false,
         true,
         {},
         true},
        {"a spread caption of 200,000 characters",
         label(R"("width":40.0,"height":30.0)", spreadCaption),
         false,
         true,
         QByteArray("picture"),
         true,
         "",
         false,
         "^\\[LabelSymbolGenerator\\] Code128 refused"},
        {"10,001 elements",
         label(R"("width":40.0,"height":30.0)", repeated("{}", 10'001).mid(1).chopped(1)),
         false,
         false,
         {},
         true,
         "it holds 10001 elements, more than the 10000 a label may hold"},
        {"400 small SVG pictures", label(R"("width":100.0,"height":100.0)", smallSvgPictures(400)), false, true, {},
         true},
        {"a FIFO", {}, true, false, {}, false, "is not a regular file"},
        {"one byte past 64 MiB", {}, false, false, {}, false, "is larger than the 64 MiB a label may hold", true},
    };
}

// Has to be called before the drawing, since QTest matches only messages that come after the
// declaration. It also fails a test in which the declared message does not come, so rows without a
// line must declare nothing.
void expectHostileConsoleLine(const HostileLabelFile &row)
{
    if (row.consoleLine)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QLatin1String(row.consoleLine)));
}

void addHostileLabelFileRows()
{
    // The column has to exist before the first row is added.
    QTest::addColumn<int>("row");
    const std::vector<HostileLabelFile> rows = hostileLabelFiles();
    for (int row = 0; row < int(rows.size()); ++row)
        QTest::newRow(rows[row].name) << row;
}

QString makeHostileLabelFile(const QString &folder, const HostileLabelFile &row)
{
    // The row's name becomes the file name with blanks as underscores, "a JSON array" giving
    // a_JSON_array.qbl, so a name must not contain a slash.
    const QString path = QDir(folder).filePath(QString::fromLatin1(row.name).replace(' ', '_') + ".qbl");
    // A file left from an earlier call would make mkfifo fail, and a FIFO left there would block
    // the open for writing below.
    QFile::remove(path);
    // Returns without opening the FIFO: opening it for writing would wait until somebody reads.
    if (row.fifo) {
        ::mkfifo(QFile::encodeName(path).constData(), 0600);
        return path;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        // Growing an empty file by resize sets its length without writing 64 MiB of data.
        if (row.oversize)
            file.resize(labelTextMaxBytes + 1);
        else
            file.write(row.content);
    }
    return path;
}
