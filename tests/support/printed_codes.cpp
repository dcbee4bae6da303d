/*
 * Lays codes of several symbologies on a label and judges how they came out in print. The sweeps
 * give codes with boxes in millimetres, which become label elements in editor pixels and, for a
 * rendered page, regions in dots. The check on such a region decodes the symbol, then compares its
 * dots with the modules that the program's own encoder makes for the same text. Pages have to be
 * thresholded first, as dark is judged by one fixed limit.
 */
#include "support/printed_codes.h"

#include "support/code_reading.h"
#include "support/tool_run.h"

#include "elements/label_symbol_generator.h"
#include "model/code_symbology.h"

#include <QPainter>
#include <QTemporaryDir>
#include <QTransform>

namespace {

// The box of the dark pixels of a black-and-white picture.
QRect darkBox(const QImage &picture)
{
    // Starts null, which a union ignores, so a picture without dark pixels gives a null box.
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qGray(picture.pixel(x, y)) < 128)
                box |= QRect(x, y, 1, 1);
    return box;
}

// The symbol's dark modules, one pixel a module, as the encoder makes them (PDF417's rows are several modules high).
QImage moduleMatrix(const LabelCode &code, bool *linear)
{
    const QString name = QString::fromLatin1(code.symbology);
    // Barcodes are searched first, then the two-dimensional codes; the name must be in one of the
    // two tables, as the row is used unchecked.
    const SymbologyTraits *row = findBarcodeSymbology(name);
    if (!row)
        row = findQrCodeSymbology(name);
    // The codes carry no error-correction level: a QR code takes the default, M.
    const LabelSymbolModules symbol = encodeLabelSymbol({row->symbology}, code.text);
    *linear = symbol.linear;
    QImage matrix(symbol.columns, symbol.rows, QImage::Format_RGB32);
    matrix.fill(Qt::white);
    QPainter painter(&matrix);
    for (const QRectF &area : symbol.darkAreas)
        painter.fillRect(area, Qt::black);
    painter.end();
    // Cropped to the dark modules, because the printed symbol is cropped the same way before the
    // two are compared.
    return matrix.copy(darkBox(matrix));
}

} // namespace

bool linearSymbology(const char *symbology)
{
    return findBarcodeSymbology(QString::fromLatin1(symbology)) != nullptr;
}

QList<LabelCode> symbologySweep(bool wide)
{
    const double w = wide ? 28 : 20;
    return {{"code128", QStringLiteral("ABC-12345"), QRectF(1, 1, w, 5.5)},
            {"ean13", QStringLiteral("590123412345"), QRectF(1, 7.5, wide ? 28 : 19, 5.5)},
            {"qr_code", QStringLiteral("Qembra dots"), QRectF(1, 14, wide ? 8 : 6, wide ? 8 : 6)},
            {"data_matrix", QStringLiteral("DM-42"), QRectF(10.5, 14, wide ? 7 : 5, wide ? 7 : 5)},
            {"pdf417", QStringLiteral("PDF-417"), QRectF(1, 23, w, 6)}};
}

QList<LabelCode> symbologySweepsOver(const QSizeF &labelMm, bool wide)
{
    // Where blocks of `size` start along an edge of `length`, spread evenly from end to end.
    const auto starts = [](double length, double size) {
        // A 100 mm edge holds three blocks of 30 mm, starting at 0, 35 and 70. An edge shorter
        // than a block still gets one at 0, and a single block must skip the division by count -
        // 1.
        const int count = std::max(1, int(length / size));
        QList<double> at;
        for (int i = 0; i < count; ++i)
            at.append(count == 1 ? 0 : i * (length - size) / (count - 1));
        return at;
    };
    QList<LabelCode> codes;
    // The narrow sweep is stepped by its smaller width, so more blocks fit side by side; both
    // sweeps take 30 mm down the label.
    for (const double y : starts(labelMm.height(), 30))
        for (const double x : starts(labelMm.width(), wide ? 30 : 22))
            for (const LabelCode &code : symbologySweep(wide))
                codes.append({code.symbology, code.text, code.mm.translated(x, y)});
    return codes;
}

Json labelCodeElement(const QString &id, const LabelCode &code)
{
    const bool linear = linearSymbology(code.symbology);
    Json element = Json::object();
    element["id"] = id.toStdString();
    element["type"] = linear ? "barcode" : "qrcode";
    element[linear ? "barcodeType" : "qrCodeType"] = code.symbology;
    element["content"] = code.text.toStdString();
    element["textPosition"] = "none";
    element["x"] = code.mm.x() * 15;
    element["y"] = code.mm.y() * 15;
    element["width"] = code.mm.width() * 15;
    element["height"] = code.mm.height() * 15;
    return element;
}

Json labelOfCodes(const QSizeF &labelMm, const QList<LabelCode> &codes, int columns)
{
    Json label = Json::object();
    label["width"] = labelMm.width();
    label["height"] = labelMm.height();
    label["columns"] = columns;
    label["elements"] = Json::array();
    for (int i = 0; i < codes.size(); ++i)
        label["elements"].push_back(labelCodeElement(QStringLiteral("code-%1").arg(i), codes[i]));
    return label;
}

QImage renderedWithPoppler(const QString &pdf, int page, int dpi)
{
    QTemporaryDir folder;
    // With -singlefile the tool adds no page number to the name, so the result is page.png. If the
    // tool wrote nothing, loading gives a null image, which stays null when converted.
    runTool("pdftoppm", {"-r", QString::number(dpi), "-gray", "-f", QString::number(page), "-l", QString::number(page),
                         "-singlefile", "-png", pdf, folder.filePath("page")});
    return QImage(folder.filePath("page.png")).convertToFormat(QImage::Format_RGB32);
}

QImage thresholded(QImage grey)
{
    for (int y = 0; y < grey.height(); ++y) {
        // The rows are read as 32-bit pixels, so the picture must be in such a format. It is taken
        // by value, and scanLine detaches it from the caller's copy.
        auto *row = reinterpret_cast<QRgb *>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x)
            row[x] = qGray(row[x]) < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255);
    }
    return grey;
}

QRect codeRegionOnPage(const QRectF &codeMm, const QSizeF &labelMm, bool turned, int dpi)
{
    // The distance from the label's bottom edge becomes the distance from the page's left edge. On
    // a 40 × 30 mm label, a code at (1, 7.5) of 20 × 5.5 mm ends at 13 mm down, so it lies at (17,
    // 1) and measures 5.5 × 20 mm.
    const QRectF onPage =
        turned ? QRectF(labelMm.height() - codeMm.bottom(), codeMm.left(), codeMm.height(), codeMm.width()) : codeMm;
    const double dotsPerMm = dpi / 25.4;
    // Rounded outwards, so dots that the box covers only in part are kept.
    return QRectF(onPage.topLeft() * dotsPerMm, onPage.size() * dotsPerMm).toAlignedRect();
}

// Works on two copies of the region: `readable` is made for the decoder, `printed` for measuring.
// The symbol must first decode, then have a whole number of dots a module, and last match the
// encoder dot by dot; the first failure is returned.
QString printedCodeFault(const QImage &page, const QRect &region, const LabelCode &code, bool turned,
                         const QImage &unjudged)
{
    QImage printed = page.copy(region);
    // A mask of another size than the page, such as the default null one, counts as no mask.
    QImage skipped = unjudged.size() == page.size() ? unjudged.copy(region) : QImage();
    // The symbol is read with each unjudged dot taken from the one above it, and measured with it as paper.
    QImage readable = printed;
    if (!skipped.isNull())
        for (int y = 0; y < printed.height(); ++y)
            for (int x = 0; x < printed.width(); ++x)
                if (qGray(skipped.pixel(x, y)) < 128) {
                    // Rows run downwards, so the dot above has already been replaced, and a run of
                    // unjudged dots takes the last judged one above it. In the top row a dot keeps
                    // its own value.
                    readable.setPixel(x, y, readable.pixel(x, std::max(0, y - 1)));
                    printed.setPixel(x, y, qRgb(255, 255, 255));
                }
    QImage alone(printed.size() + QSize(80, 80), QImage::Format_RGB32);
    alone.fill(Qt::white);
    QPainter(&alone).drawImage(40, 40, readable);
    // EAN-13 reads back with its check digit.
    const QString read = readSymbol(alone).text;
    // Only the start has to match: the twelve digits of an EAN-13 code come back as thirteen.
    if (!read.startsWith(code.text))
        return QStringLiteral("read \"%1\"").arg(read);

    // Turned back anticlockwise, mask included, so that the dots run along the same axes as the
    // encoder's modules.
    if (turned) {
        printed = printed.transformed(QTransform().rotate(-90));
        if (!skipped.isNull())
            skipped = skipped.transformed(QTransform().rotate(-90));
    }
    const QRect box = darkBox(printed);
    bool linear = false;
    const QImage modules = moduleMatrix(code, &linear);
    // An EAN-13 symbol is 95 modules wide: 190 dots make 2 a module, while 191 cannot be even and
    // fail.
    if (box.width() % modules.width() != 0)
        return QStringLiteral("%1 dots across %2 modules").arg(box.width()).arg(modules.width());
    const int dots = box.width() / modules.width();
    // A linear symbol's bars are as high as its box.
    if (!linear && box.height() != modules.height() * dots)
        return QStringLiteral("%1 dots down %2 modules of %3 dots").arg(box.height()).arg(modules.height()).arg(dots);
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x) {
            // The mask covers the whole region, so positions in the box are shifted by its corner.
            if (!skipped.isNull() && qGray(skipped.pixel(box.left() + x, box.top() + y)) < 128)
                continue;
            const bool dark = qGray(printed.pixel(box.left() + x, box.top() + y)) < 128;
            // Division maps a dot to its module: at 2 dots a module, dots 6 and 7 both belong to
            // module 3. Each row of a linear symbol is held against the first module row.
            if (dark != (qGray(modules.pixel(x / dots, linear ? 0 : y / dots)) < 128))
                return QStringLiteral("dot (%1, %2) of a symbol of modules of %3 dots is %4")
                    .arg(x)
                    .arg(y)
                    .arg(dots)
                    .arg(dark ? "dark" : "light");
        }
    return {};
}
