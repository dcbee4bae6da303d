/*
 * Times how long 200 text-like elements take to get a new font family and have their boxes
 * measured again. The elements are built once, before timing, and then changed in place, so each
 * pass starts from what the pass before left. The main function is written out here because text
 * measuring needs a Qt application object, which has to exist before the benchmarks run.
 */
#include "model/qt_text_engine.h"
#include "model/text_label_text_metrics.h"
#include "platform/drawing_threads.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <string>

// 200 elements as a busy shop label holds them: texts in Latin and Chinese, stamps, serials and barcodes.
static Json twoHundredTextLikeElements()
{
    Json elements = Json::array();
    for (int i = 0; i < 200; ++i) {
        Json element;
        // The remainder fixes the mix: 0 and 1 give 80 Latin texts, 2 gives 40 Chinese ones, 3
        // gives 40 times and 4 gives 40 serial numbers.
        switch (i % 5) {
        case 0:
        case 1:
            element = decodeLabelJson(
                R"({"type":"text","width":210.0,"height":60.0,"content":"Fresh milk 1 L","fontSize":48.0,
                "fontFamily":"simsun","lineSpacing":2.0,"letterSpacing":0.0,"textAlign":1,"scaleMode":true})");
            break;
        case 2:
            element = decodeLabelJson(R"({"type":"text","width":210.0,"height":60.0,"content":"新鲜牛奶\n保质期 7 天",
                "fontSize":32.0,"fontFamily":"simsun","lineSpacing":2.0,"letterSpacing":1.0,"textAlign":0,"fontStyle":true})");
            break;
        case 3:
            element =
                decodeLabelJson(R"({"type":"time","dateFormat":"YYYY-MM-DD HH:MM","fontSize":48.0,"fontFamily":"simsun",
                "lineSpacing":2.0,"letterSpacing":0.0,"textAlign":1})");
            break;
        default:
            element =
                decodeLabelJson(R"({"type":"serial_number","content":"A01\nA02\nA03","prefixCode":"A","fontSize":48.0,
                "fontFamily":"simsun","lineSpacing":2.0,"letterSpacing":0.0,"textAlign":1})");
            break;
        }
        element["id"] = "element-" + std::to_string(i);
        elements.push_back(std::move(element));
    }
    return elements;
}

// The font row changes the family of every element; each box is measured again with the new font.
static void BM_RefitAfterFontChange200Elements(benchmark::State &state)
{
    Json elements = twoHundredTextLikeElements();
    const QString families[] = {QStringLiteral("kaiti"), QStringLiteral("simsun")};
    int turn = 0;
    for (auto _ : state) {
        // The elements start in simsun, so the first pass sets kaiti, the second simsun and so on;
        // a single fixed family would change nothing after the first pass.
        const QString family = families[turn++ % 2];
        for (Json &element : elements) {
            const std::string type = element["type"].get<std::string>();
            if (type == "text") {
                applyTextLabelFontChange(element, family, std::nullopt);
                continue;
            }
            // The family must be stored before the bounds are recalculated below, as those calls
            // receive only the element.
            element["fontFamily"] = family.toStdString();
            if (type == "time")
                recalcTimeLabelElementBounds(element);
            else
                recalcSerialNumberLabelElementBounds(element);
        }
        benchmark::DoNotOptimize(elements);
    }
}
BENCHMARK(BM_RefitAfterFontChange200Elements)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    // Set before the application object is built, since Qt picks its platform plugin there; a
    // value already in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("QEMBRA_ASSETS"))
        qputenv("QEMBRA_ASSETS", QEMBRA_BUILD_ASSETS);
    QGuiApplication app(argc, argv);
    // Declared after app, so it is destroyed before it.
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    qtTextEngine();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
