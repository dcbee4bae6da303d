#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>

namespace {

// 200 elements of every kind, most of them text-like elements and codes: texts in several styles, times,
// serial numbers, every 1-D and 2-D symbology with captions, and some shapes, tables and broken pictures.
Json mixedLabel()
{
    const char *kinds[] = {
        R"({"type":"text","content":"Plain text","fontSize":22.0})",
        R"({"type":"text","content":"Bold italic","fontSize":22.0,"fontWeight":true,"fontStyle":true})",
        R"({"type":"text","content":"Inverted","fontSize":22.0,"invert":true,"textAlign":1})",
        R"({"type":"text","content":"Spread across","fontSize":18.0,"textAlign":3})",
        R"({"type":"text","content":"竖排","fontSize":18.0,"textReversed":true})",
        R"({"type":"text","content":"Two lines\nof text","fontSize":16.0,"fontFamily":"kaiti","opacity":60})",
        R"({"type":"time","dateFormat":"YYYY-MM-DD HH:MM","fontSize":16.0})",
        R"({"type":"serial_number","content":"SN01\nSN02\nSN03","fontSize":14.0})",
        R"({"type":"barcode","barcodeType":"code128","content":"QEMBRA-128","fontSize":12.0})",
        R"({"type":"barcode","barcodeType":"ean13","content":"590123412345","fontSize":12.0,"textAlign":3})",
        R"({"type":"barcode","barcodeType":"itf","content":"12345678","fontSize":12.0,"fontStyle":true})",
        R"({"type":"qrcode","qrCodeType":"qr_code","content":"https://example.com/label/12345","textPosition":"none"})",
        R"({"type":"qrcode","qrCodeType":"pdf417","content":"PDF417 label data","fontSize":12.0})",
        R"({"type":"qrcode","qrCodeType":"data_matrix","content":"DM-2024-0001","fontSize":12.0})",
        R"({"type":"qrcode","qrCodeType":"aztec","content":"Aztec label","fontSize":12.0})",
        R"({"type":"shape","shapeType":"ellipse","strokeColor":"000000","strokeWidth":2.0,"lineStyle":"dashed"})",
        R"({"type":"table","tableRows":2,"tableCols":2,"fontSize":14.0,"tableCellContents":[["A","B"],["C","D"]]})",
        R"({"type":"image","imagePath":""})",
    };
    Json label = decodeLabelJson(R"({"width":100.0,"height":150.0,"bgColor":"ffffff","bgAlpha":1.0})");
    Json elements = Json::array();
    for (int i = 0; i < 200; ++i) {
        Json element = decodeLabelJson(kinds[i % std::size(kinds)]);
        benchPlaceInGrid(element, i);
        elements.push_back(std::move(element));
    }
    label["elements"] = std::move(elements);
    return label;
}

// Paints the label as the canvas does; the grid is drawn closer at higher zooms so that its elements keep
// their places in the frame (and overlap) instead of falling outside it.
void paintLabel(QPainter &painter, const Json &label, double rotation, qreal zoom)
{
    paintLabelBox(painter, label, QSizeF(1500, 2250));
    ElementPaintOptions options;
    options.turnedFromKeptPicture = true;
    for (const Json &element : label["elements"]) {
        painter.save();
        painter.translate(element["x"].get<double>() / zoom + 65, element["y"].get<double>() / zoom + 50);
        painter.rotate(rotation);
        painter.translate(-65, -50);
        paintLabelElement(painter, element, options);
        painter.restore();
    }
}

// One canvas frame of 1920 × 1080 at the given zoom, every element's place inside it. Upright elements
// come from the raster cache after the first frame; turned ones (second argument, in hundredths of a
// degree) too, from their upright pictures, as on the canvas.
void BM_PaintTextAndCodes(benchmark::State &state)
{
    const qreal zoom = state.range(0) / 100.0;
    const double rotation = state.range(1) / 100.0;
    const Json label = mixedLabel();
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::lightGray);
        QPainter painter(&frame);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
        painter.scale(zoom, zoom);
        paintLabel(painter, label, rotation, zoom);
    }
}

} // namespace

BENCHMARK(BM_PaintTextAndCodes)->ArgsProduct({{100, 300}, {0, 1}})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
