#include "services/picture_address_swap.h"

#include "model/element_kinds.h"
#include "model/map_readers.h"
#include "services/hubo_oss_upload_api.h"

#include <QStringList>

#include <memory>

namespace {

const char *const backgroundKey = "bgImagePath";
const char *const imagePathKey = "imagePath";

bool isImageElement(const Json &element)
{
    return elementKindOfValue(findMapValue(element, "type")) == ElementKind::Image;
}

// The distinct paths that need an upload, background first; raises on a reference of the wrong kind.
QStringList pathsToUpload(const Json &label)
{
    QStringList paths;
    const auto add = [&paths](const std::optional<QString> &reference) {
        if (imagePathNeedsOssUpload(reference) && !paths.contains(*reference))
            paths << *reference;
    };
    add(readOptionalText(label, backgroundKey));
    if (const Json *elements = findMapValue(label, "elements"); elements && elements->is_array()) {
        for (const Json &element : *elements) {
            if (element.is_object() && labelElementKind(element) == ElementKind::Image)
                add(readOptionalText(element, imagePathKey));
        }
    }
    return paths;
}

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
    if (const std::optional<QString> background = readOptionalText(run.swap.label, backgroundKey);
        background && run.swap.addresses.contains(*background))
        run.swap.label[backgroundKey] = toStdString(run.swap.addresses.value(*background));
    applyImageElementAddresses(run.swap.label, run.swap.addresses);
    run.done(run.swap);
}

void uploadNext(const std::shared_ptr<SwapRun> &run)
{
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
    run->paths = pathsToUpload(label);
    run->swap.label = std::move(label);
    run->context = context;
    run->done = std::move(done);
    uploadNext(run);
}

bool applyImageElementAddresses(Json &label, const PictureAddressTable &addresses)
{
    Json *elements = label.is_object() && label.contains("elements") ? &label["elements"] : nullptr;
    if (!elements || !elements->is_array())
        return false;
    bool changed = false;
    for (Json &element : *elements) {
        const Json *path = isImageElement(element) ? findMapValue(element, imagePathKey) : nullptr;
        if (!path || !path->is_string())
            continue;
        const QString text = toQString(path->get_ref<const std::string &>());
        if (addresses.contains(text)) {
            element[imagePathKey] = toStdString(addresses.value(text));
            changed = true;
        }
    }
    return changed;
}
