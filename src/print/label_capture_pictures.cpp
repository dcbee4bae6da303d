#include "print/label_capture_pictures.h"

#include "model/element_kinds.h"
#include "model/label_guard.h"
#include "model/label_picture_path.h"
#include "model/map_readers.h"
#include "print/label_export_error.h"

#include <QEventLoop>
#include <QFileInfo>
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

namespace {

// The picture path of an image element. An element of another kind, or of a kind the map does not tell (its drawing
// says it skips it), names none; a damaged path of an image element is said once and names none.
std::optional<QString> imageElementPath(const Json &element)
{
    if (!element.is_object() || elementKindOfValue(findMapValue(element, "type")) != ElementKind::Image)
        return std::nullopt;
    return guardedLabelStep(QStringLiteral("LabelExport"), QStringLiteral("picture not loaded"),
                            [&] { return readText(element, "imagePath"); });
}

const Json *labelElementList(const Json &labelData)
{
    const Json *elements = findMapValue(labelData, "elements");
    if (elements && !elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    return elements;
}

} // namespace

QStringList labelPicturePathsForCapture(const Json &labelData)
{
    QStringList paths;
    if (const Json *elements = labelElementList(labelData)) {
        for (const Json &element : *elements) {
            if (const std::optional<QString> path = imageElementPath(element))
                paths.append(*path);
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

namespace {

// How the sentence names a picture: a file by its name, a web picture by its address, an embedded one not at all.
QString pictureName(const QString &path)
{
    if (labelImagePathIsDataAddress(path))
        return {};
    return labelImagePathIsRemote(path) ? path.trimmed() : QFileInfo(path).fileName();
}

} // namespace

void refusePicturesTooLargeToHold(const Json &labelData, const LabelCapturePictures &pictures)
{
    if (const Json *elements = labelElementList(labelData)) {
        int position = 0;
        for (const Json &element : *elements) {
            ++position;
            // Read again quietly: a damaged path was said when the pictures were gathered.
            const Json *path = element.is_object() && elementKindOfValue(findMapValue(element, "type")) == ElementKind::Image
                                   ? findMapValue(element, "imagePath")
                                   : nullptr;
            if (!path || !path->is_string())
                continue;
            const auto picture = pictures.constFind(toQString(path->get_ref<const std::string &>()));
            if (picture != pictures.constEnd() && picture->tooLargeBytes > 0)
                throw LabelShownPictureTooLarge(position, pictureName(picture.key()), picture->size,
                                                picture->tooLargeBytes, picture->limitBytes, picture->tooLargeAlone);
        }
    }
    const auto background = pictures.constFind(readText(labelData, "bgImagePath"));
    if (background != pictures.constEnd() && background->tooLargeBytes > 0)
        throw LabelShownPictureTooLarge(0, pictureName(background.key()), background->size, background->tooLargeBytes,
                                        background->limitBytes, background->tooLargeAlone);
}
