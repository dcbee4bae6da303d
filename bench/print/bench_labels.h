#pragma once

#include "model/label_json.h"
#include "services/label_file_format.h"

#include <QGuiApplication>
#include <QString>

#include <benchmark/benchmark.h>

#include <cstdio>

#include <stdexcept>

// Label files of bench/print/labels: busy_100x150.qbl (200 elements of mixed kinds on 100 × 150 mm) and
// shelf_40x30.qbl (a small shelf label). Read as the program opens a label file, with its checks; a file the
// program refuses raises its reason, and what it reads otherwise than stored goes to the error output.
inline Json readLabelFile(const QString &path)
{
    LabelFileRead read = readLabelFileAt(path);
    if (!read.value)
        throw std::runtime_error(read.error.value_or(QStringLiteral("cannot read ") + path).toStdString());
    // A side past the largest label is read at the largest, and said as the window says it.
    if (!read.value->sidesHeldNotice.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(read.value->sidesHeldNotice));
    return std::move(read.value->data);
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
