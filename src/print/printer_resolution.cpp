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
    const double divided = double(*declared) / dotsAPixel;
    // A division coarser than an ordinary printer's would cost a fine printer's codes their whole modules.
    return divided >= kJobDotsPerInchDividedAtLeast ? divided : double(*declared);
}

double printerJobDotsPerInch(const QString &printerName)
{
    return jobDotsPerInch(printerDeclaredDotsPerInch(printerName));
}
