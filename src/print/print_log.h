#pragma once

#include <QString>

// The print pipeline's diagnostics, "[Tag] name=value ...": a line per step of building a job, shown only
// where the trace is turned on (platform/trace_log.h), and a notice per decision of the route to the printer
// and per failure, always shown.
void printLogLine(const QString &line);
void printNoticeLine(const QString &line);

// Reals as the log writes them: the shortest text that reads back as the same number, a whole value
// with one decimal zero ("30.0", "113.38582677165354").
QString logReal(double value);
inline QString logBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
