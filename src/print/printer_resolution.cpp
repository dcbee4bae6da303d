#include "print/printer_resolution.h"

#include <cmath>

double jobDotsPerInch(std::optional<int> declared)
{
    if (!declared || *declared <= 0)
        return kJobDotsPerInchAtMost;
    const int dotsAPixel = (*declared + kJobDotsPerInchAtMost - 1) / kJobDotsPerInchAtMost;
    return double(*declared) / dotsAPixel;
}

double printerJobDotsPerInch(const QString &printerName)
{
    return jobDotsPerInch(printerDeclaredDotsPerInch(printerName));
}
