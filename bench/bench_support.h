#pragma once

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

#include <string>

// A colourful PNG picture as a data address, so picture benchmarks need no files: hues across, lightness from
// dark at the top to light at the bottom, within its range (past 255 a colour would be invalid and the row unset).
inline std::string benchPhotoDataAddress(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor::fromHsl((x + y) % 360, 200, 60 + y * 180 / height));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "data:image/png;base64," + png.toBase64().toStdString();
}

#include "model/label_json.h"
#include "platform/assets.h"
#include "platform/drawing_threads.h"
#include "platform/translations.h"

#include <cstdio>
#include <optional>

// The program's texts in the user's language, from the assets the build puts beside its programs (or those
// QEMBRA_ASSETS names), as the program loads them: a tool speaks the window's sentences. Where there are none, it
// says so plainly first, since its texts would be keys and its labels drawn in whatever fonts the machine has.
inline void loadProgramTexts()
{
    if (const std::optional<QString> missing = assetsNotFound())
        std::fprintf(stderr, "%s\n", qPrintable(*missing));
    Translations::instance().load(assetPath(QStringLiteral("translations")), systemTranslationLanguage());
}

// Places element i of a 200-element benchmark label in a 10-column grid of 130 × 100 px cells and gives
// it an id.
inline void benchPlaceInGrid(Json &element, int i)
{
    element["id"] = "element-" + std::to_string(i);
    element["x"] = 20.0 + (i % 10) * 140;
    element["y"] = 20.0 + (i / 10) * 110;
    element["width"] = 130.0;
    element["height"] = 100.0;
}

// The main function of a benchmark program that needs a Qt application of the given kind, drawing off screen.
template <typename Application>
int runOffscreenBenchmarks(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
