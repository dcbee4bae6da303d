#pragma once

#include "model/label_json.h"

#include <QFile>
#include <QString>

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

inline Json benchLabel(const char *name) { return readLabelFile(QStringLiteral(QEMBRA_BENCH_LABELS "/") + name); }

// The print pipeline logs a line per step; benchmarks keep the console for their own report.
inline void silenceInfoLines()
{
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type != QtInfoMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
}
