#pragma once

#include <QByteArray>

// A length in points as a PDF page box or a printing system's option takes it: rounded to `decimals` places and
// written without trailing zeros ("113.3858", "595").
QByteArray pointsText(double value, int decimals);
