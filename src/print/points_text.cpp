#include "print/points_text.h"

#include <QLocale>

#include <cmath>

QByteArray pointsText(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    // The nearest double to the rounded decimal, written in its shortest exact form, is that decimal.
    return QByteArray::number(std::round(value * scale) / scale, 'f', QLocale::FloatingPointShortest);
}
