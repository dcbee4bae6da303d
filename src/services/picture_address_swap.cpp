/*
 * Replaces local picture paths in a label with the addresses their uploads return. The distinct
 * paths are gathered first, then uploaded one at a time, each answer starting the next upload. The
 * run's state is shared by these callbacks, and the label is changed only at the end, from the
 * table of addresses gathered so far.
 */
#include "services/picture_address_swap.h"

#include "model/label_picture_path.h"
#include "model/map_readers.h"
#include "services/hubo_oss_upload_api.h"

#include <QStringList>

#include <memory>

namespace {

// The distinct paths that need an upload, background first; raises on a reference of the wrong kind.
QStringList pathsToUpload(const Json &label)
{
    QStringList paths;
    forEachLabelPictureKey(label, ElementTypeReading::Strict, [&paths](const Json &map, const char *key) {
        const std::optional<QString> reference = readOptionalText(map, key);
        if (imagePathNeedsOssUpload(reference) && !paths.contains(*reference))
            paths << *reference;
    });
    return paths;
}

// Puts the table's address in place of the text under `key`; true when it did.
bool swapAddress(Json &map, const char *key, const PictureAddressTable &addresses)
{
    const Json *path = findMapValue(map, key);
    if (!path || !path->is_string())
        return false;
    // The lookup takes the text exactly as it stands, untrimmed, just as the path was stored when
    // its upload succeeded.
    const auto address = addresses.constFind(toQString(path->get_ref<const std::string &>()));
    if (address == addresses.constEnd())
        return false;
    map[key] = toStdString(*address);
    return true;
}

// Kept alive by the shared pointer each pending upload callback holds.
struct SwapRun {
    PictureSwap swap;
    QStringList paths;
    qsizetype next = 0;
    QObject *context = nullptr;
    std::function<void(const PictureSwap &)> done;
};

void finish(SwapRun &run, bool complete)
{
    run.swap.complete = complete;
    // Also runs after a failure: if the second of three paths fails, the first is swapped and the
    // other two stay local.
    forEachLabelPictureKey(run.swap.label, ElementTypeReading::Lenient,
                           [&run](Json &map, const char *key) { swapAddress(map, key, run.swap.addresses); });
    run.done(run.swap);
}

void uploadNext(const std::shared_ptr<SwapRun> &run)
{
    // With no paths to upload, `done` is called before applyHuboOssUrlsToLabelPayload returns.
    if (run->next == run->paths.size())
        return finish(*run, true);
    const QString path = run->paths.at(run->next++);
    HuboOssUploadApi::uploadFileFromPath(path, run->context, [run, path](const std::optional<QString> &address) {
        if (!address || address->isEmpty())
            return finish(*run, false);
        run->swap.addresses.insert(path, *address);
        uploadNext(run);
    });
}

} // namespace

void applyHuboOssUrlsToLabelPayload(Json label, QObject *context, std::function<void(const PictureSwap &)> done)
{
    auto run = std::make_shared<SwapRun>();
    // Must come before the label is moved from; a raise here leaves nothing uploaded.
    run->paths = pathsToUpload(label);
    run->swap.label = std::move(label);
    run->context = context;
    run->done = std::move(done);
    uploadNext(run);
}

void requireUploadablePictureReferences(const Json &label)
{
    // Called only for its raise; the list is dropped.
    pathsToUpload(label);
}

bool applyImageElementAddresses(Json &label, const PictureAddressTable &addresses)
{
    bool changed = false;
    // The swap stands left of `||` so that it still runs once `changed` is true.
    forEachLabelImageElement(label, ElementTypeReading::Lenient,
                             [&](Json &element) { changed = swapAddress(element, "imagePath", addresses) || changed; });
    return changed;
}
