#include "helper_print_dialog.h"

#include "platform/timer_scheduler.h"
#include "print/label_pdf_capture.h"
#include "print/label_print_preview_dialog.h"
#include "support/pictures.h"

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

#include <functional>

PrinterRecord printerNamed(const QString &name, bool isDefault, const QString &model)
{
    PrinterRecord printer;
    printer.url = QStringLiteral("ipp://localhost/printers/") + name;
    printer.name = name;
    if (!model.isEmpty())
        printer.model = model;
    printer.isDefault = isDefault;
    return printer;
}

std::unique_ptr<LabelPrintPreviewDialog> shownPreviewDialog(PrintingService &service, FakeTimerScheduler &timers,
                                                            const Json &labelData, const QString &name)
{
    Json previewData = labelData;
    previewData["hOffset"] = 0.0;
    previewData["vOffset"] = 0.0;
    auto dialog = std::make_unique<LabelPrintPreviewDialog>(buildLabelPdfBytes(previewData), labelData, name, service);
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get()))
        return nullptr;
    timers.advance(0);
    // The printers are listed on a worker thread.
    if (!QTest::qWaitFor([&] { return !dialog->printersLoading(); }))
        return nullptr;
    return dialog;
}

Json labelWithRedTopBand()
{
    Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"bgColor":"FFFFFF","elements":[
        {"id":"band","type":"image","x":0,"y":0,"width":600,"height":60},
        {"id":"dot","type":"image","x":250,"y":175,"width":100,"height":100}]})");
    label["elements"][0]["imagePath"] = dataAddress(pngOfColour(QSize(600, 60), Qt::red)).toStdString();
    label["elements"][1]["imagePath"] = dataAddress(pngOfColour(QSize(100, 100), Qt::red)).toStdString();
    return label;
}

QRect boundingBoxOf(const QImage &picture, const std::function<bool(QColor)> &test)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (test(picture.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool isRed(QColor colour)
{
    return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
}

void saveScreenshot(const QImage &picture, const QString &name)
{
    picture.save(QDir(QCoreApplication::applicationDirPath()).filePath(name));
}
