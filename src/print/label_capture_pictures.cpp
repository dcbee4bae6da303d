#include "print/label_capture_pictures.h"

#include "elements/label_picture_store.h"
#include "model/element_kinds.h"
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
    if (const Json *elements = findMapValue(labelData, "elements")) {
        if (!elements->is_array())
            throw LabelDataTypeError("elements", "a list");
        for (const Json &element : *elements) {
            if (element.is_object() && labelElementKind(element) == ElementKind::Image)
                waitRunningEvents(precacheLabelImageForCapture(readText(element, "imagePath")));
        }
    }
    waitRunningEvents(precacheLabelImageForCapture(readText(labelData, "bgImagePath")));
}
