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
    // An empty path draws a plain grey box, as the label shows it.
    paths.removeIf([](const QString &path) { return path.isEmpty(); });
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

void refusePicturesNotShown(const Json &labelData, const LabelCapturePictures &pictures)
{
    const auto refuseUnlessReady = [&pictures](int element, const QString &path) {
        if (path.isEmpty())
            return;
        const LabelPicture picture = pictures.value(path);
        if (picture.state != LabelPicture::State::Ready)
            throw LabelShownPictureNotDrawn(element, pictureName(path), picture.failure);
    };
    if (const Json *elements = labelElementList(labelData)) {
        int position = 0;
        for (const Json &element : *elements) {
            ++position;
            // Read again quietly: a damaged path was said when the pictures were gathered.
            const Json *path = element.is_object() && elementKindOfValue(findMapValue(element, "type")) == ElementKind::Image
                                   ? findMapValue(element, "imagePath")
                                   : nullptr;
            if (path && path->is_string())
                refuseUnlessReady(position, toQString(path->get_ref<const std::string &>()));
        }
    }
    refuseUnlessReady(0, readText(labelData, "bgImagePath"));
}

QList<LabelCodeInList> labelCodesInListOrder(const Json &labelData, const QList<LabelCodeLookedAt> &codes)
{
    QList<LabelCodeInList> inList;
    const Json *elements = labelElementList(labelData);
    if (!elements || codes.isEmpty())
        return inList;
    int position = 0;
    for (const Json &element : *elements) {
        ++position;
        for (const LabelCodeLookedAt &code : codes) {
            if (code.element == &element)
                inList.append({position, code});
        }
    }
    return inList;
}

void refuseLabelCodesNotEncoded(const QList<LabelCodeInList> &codes)
{
    for (const LabelCodeInList &placed : codes) {
        const LabelSymbolResult symbol = cachedLabelSymbol(placed.code.symbol, placed.code.data);
        if (!symbol.modules)
            throw LabelShownCodeNotEncoded(placed.element, placed.code, symbol);
    }
}
