/*
 * Times the drawing of a whole label into an image in memory, without a widget or canvas. A fixed
 * label of 200 elements is built once per run, then each iteration clears the frame, sets the zoom
 * on a new painter and paints the label box and its elements. Runs limited to one kind of element
 * show what that kind contributes to the full frame.
 */
#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <string>

namespace {

// 200 elements: 120 shapes in every type and line style, 40 tables of 3 × 3 with text and a merged
// region, 40 pictures with presets and adjustments.
Json twoHundredElementLabel()
{
    Json label = decodeLabelJson(R"({"width":100.0,"height":150.0,"bgColor":"ffffff","bgAlpha":1.0,"shape":1})");
    const std::string photo = benchPhotoDataAddress(640, 480);
    const char *types[] = {"line", "rect", "circle", "ellipse", "triangle"};
    const char *styles[] = {"solid", "dashed", "dotted", "dashdot"};
    const char *presets[] = {"none", "bw", "vintage", "vivid"};
    Json elements = Json::array();
    for (int i = 0; i < 200; ++i) {
        Json element;
        if (i % 5 < 3) {
            element = decodeLabelJson(R"({"type":"shape","strokeColor":"000000","strokeWidth":2.0})");
            // The sum runs from 0 to 4 and so reaches all five types: i = 0 gives a line, i = 12
            // gives 2 + 2, a triangle. Circles come up most often.
            element["shapeType"] = types[i % 5 + (i / 5) % 3];
            element["lineStyle"] = styles[(i / 3) % 4];
            element["cornerRadius"] = (i % 7 == 0) ? 10.0 : 0.0;
        } else if (i % 5 == 3) {
            element = decodeLabelJson(R"({"type":"table","tableRows":3,"tableCols":3,"fontSize":14.0,
                "tableCellContents":[["Item","","Qty"],["","","12"],["Price","9.90","Total"]],
                "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]]})");
        } else {
            element = decodeLabelJson(R"({"type":"image","opacity":100,"imageBrightness":0.6})");
            element["imagePath"] = photo;
            // Each preset falls to ten of the forty pictures: i = 4 takes the first, 9 the second,
            // 19 the last, 24 the first again.
            element["imageSimpleFilter"] = presets[(i / 5) % 4];
        }
        // The element must have numeric x and y after this, as paintLabel reads both without a
        // check.
        benchPlaceInGrid(element, i);
        elements.push_back(std::move(element));
    }
    label["elements"] = std::move(elements);
    return label;
}

void paintLabel(QPainter &painter, const Json &label, const std::string &onlyType)
{
    // Painted first, so the elements lie on top. 1500 × 2250 keeps the proportions of 100 × 150
    // mm, at 15 units per mm. The box is painted for every filter, so its cost is part of each
    // result.
    paintLabelBox(painter, label, QSizeF(1500, 2250));
    for (const Json &element : label["elements"]) {
        if (!onlyType.empty() && element["type"] != onlyType)
            continue;
        // Keeps one element's translation from adding to the next one's.
        painter.save();
        painter.translate(element["x"].get<double>(), element["y"].get<double>());
        paintLabelElement(painter, element, {});
        painter.restore();
    }
}

// One canvas frame of 1920 × 1080 at the given zoom, the label's top left corner at the frame's; the
// second argument limits the frame to one kind of element (0 all, 1 shapes, 2 tables, 3 images).
void BM_PaintLabel(benchmark::State &state)
{
    const qreal zoom = state.range(0) / 100.0;
    const std::string onlyType[] = {"", "shape", "table", "image"};
    const Json label = twoHundredElementLabel();
    QImage frame(1920, 1080, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        frame.fill(Qt::lightGray);
        // A new painter starts unscaled; one kept across iterations would multiply the zoom, 3,
        // then 9, then 27.
        QPainter painter(&frame);
        painter.scale(zoom, zoom);
        paintLabel(painter, label, onlyType[state.range(1)]);
    }
}

} // namespace

// Eight runs, two zooms by four filters. The second list holds indexes into onlyType, which are
// not checked, so both must be extended together.
BENCHMARK(BM_PaintLabel)->ArgsProduct({{100, 300}, {0, 1, 2, 3}})->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Text needs the fonts of a QGuiApplication, but with no widgets a QApplication is not
    // required.
    return runOffscreenBenchmarks<QGuiApplication>(argc, argv);
}
