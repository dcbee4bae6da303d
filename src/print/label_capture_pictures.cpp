#include "print/label_capture_pictures.h"

#include "elements/label_picture_store.h"
#include "model/element_kinds.h"
#include "model/label_guard.h"
#include "model/map_readers.h"

#include <QEventLoop>
#include <QFutureWatcher>

namespace {

void waitRunningEvents(const QFuture<void> &load)
{
    if (load.isFinished())
        return;
    QEventLoop loop;
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
    watcher.setFuture(load);
    if (!load.isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void precacheLabelImagesForCapture(const Json &labelData)
{
    // Every picture is asked for before any is waited for, so that they decode side by side (in the order
    // asked, which decides which are shown when not all fit in memory).
    QList<QFuture<void>> loads;
    if (const Json *elements = findMapValue(labelData, "elements")) {
        if (!elements->is_array())
            throw LabelDataTypeError("elements", "a list");
        // A damaged element is left out of the picture, so its picture is not loaded either.
        for (const Json &element : *elements) {
            if (!element.is_object())
                continue;
            guardedLabelStep(QStringLiteral("LabelExport"), QStringLiteral("picture not loaded"), [&] {
                if (labelElementKind(element) == ElementKind::Image)
                    loads.append(precacheLabelImageForCapture(readText(element, "imagePath")));
            });
        }
    }
    loads.append(precacheLabelImageForCapture(readText(labelData, "bgImagePath")));
    for (const QFuture<void> &load : loads)
        waitRunningEvents(load);
}
