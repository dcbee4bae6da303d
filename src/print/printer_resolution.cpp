#include "print/printer_resolution.h"

#include <algorithm>

double jobDotsPerInch(std::optional<int> declared)
{
    if (!declared || *declared <= 0)
        return kJobDotsPerInchUndeclared;
    if (*declared <= kJobDotsPerInchAtMost)
        return *declared;
    const int dotsAPixel =
        std::max(kWholeDotsEnlargement, (*declared + kJobDotsPerInchAtMost - 1) / kJobDotsPerInchAtMost);
    return double(*declared) / dotsAPixel;
}

double printerJobDotsPerInch(const QString &printerName)
{
    return jobDotsPerInch(printerDeclaredDotsPerInch(printerName));
}
