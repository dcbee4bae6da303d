#pragma once

#include <QString>

// The print pipeline's console diagnostics: one line per decision, "[Tag] name=value ...".
void printLogLine(const QString &line);

// Reals as the log writes them: the shortest text that reads back as the same number, a whole value
// with one decimal zero ("30.0", "113.38582677165354").
QString logReal(double value);
inline QString logBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
