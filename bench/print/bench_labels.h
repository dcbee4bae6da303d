#pragma once

#include "model/label_json.h"

#include <QFile>
#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <stdexcept>

// Label files of bench/print/labels: busy_100x150.qbl (200 elements of mixed kinds on 100 × 150 mm) and
// shelf_40x30.qbl (a small shelf label).
inline Json readLabelFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + path.toStdString());
    return decodeLabelJson(file.readAll().toStdString());
}

inline Json benchLabel(const char *name)
{
    return readLabelFile(QStringLiteral(QEMBRA_BENCH_LABELS "/") + name);
}

// Runs the registered benchmarks; the print pipeline's console lines are left out of their report.
inline int runBenchmarks(int argc, char **argv)
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg)
            std::fprintf(stderr, "%s\n", qPrintable(message));
    });
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Painting and PDF writing need the GUI application object; no window is shown.
inline void useOffscreenPlatformUnlessChosen()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}
