#pragma once

#include "print/printing_service.h"

#include <QList>

// Virtual PDF printers (the Microsoft and WPS/Kingsoft ones) print no label: a list holding only them
// counts as a list without a label printer.
bool labelPrinterIsWpsOrMicrosoftPdfVirtual(const PrinterRecord &printer);
// The printers that are not such virtual PDF printers, in list order.
QList<PrinterRecord> labelPrintersExcludingWpsMicrosoftPdfVirtual(const QList<PrinterRecord> &printers);
