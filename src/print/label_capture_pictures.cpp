#include "print/label_capture_pictures.h"

#include "model/element_kinds.h"
#include "model/label_guard.h"
#include "model/map_readers.h"

#include <QEventLoop>
#include <QFutureWatcher>

namespace {

// On the application's thread the store answers only while events run; elsewhere the loop just waits.
LabelCapturePictures waitRunningEvents(const QFuture<LabelCapturePictures> &load)
{
    if (!load.isFinished()) {
        QEventLoop loop;
        QFutureWatcher<LabelCapturePictures> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        watcher.setFuture(load);
        if (!load.isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return load.result();
}

} // namespace

QStringList labelPicturePathsForCapture(const Json &labelData)
{
    QStringList paths;
    if (const Json *elements = findMapValue(labelData, "elements")) {
        if (!elements->is_array())
            throw LabelDataTypeError("elements", "a list");
        // A damaged element is left out of the picture, so its picture is not loaded either.
        for (const Json &element : *elements) {
            if (!element.is_object())
                continue;
            guardedLabelStep(QStringLiteral("LabelExport"), QStringLiteral("picture not loaded"), [&] {
                if (labelElementKind(element) == ElementKind::Image)
                    paths.append(readText(element, "imagePath"));
            });
        }
    }
    paths.append(readText(labelData, "bgImagePath"));
    paths.removeIf([](const QString &path) { return path.trimmed().isEmpty(); });
    return paths;
}

LabelCapturePictures loadLabelPicturesForCapture(const QStringList &paths, const LabelCapturePictureDraws &draws)
{
    // All are asked for at once, so that they decode side by side.
    return waitRunningEvents(labelPicturesForCapture(paths, draws));
}
