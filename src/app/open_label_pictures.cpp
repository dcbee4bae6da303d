/*
 * Tells the shared picture store which pictures the open tabs name and which ones closed tabs
 * leave behind. follow() compares the old and new tabs by id, while the store's callback builds
 * the set of names lazily.
 */
#include "app/open_label_pictures.h"

#include "elements/label_picture_store.h"
#include "model/label_picture_path.h"

#include <QSet>

namespace {

QSet<QString> picturesNamedBy(const QList<PageItemModel> &tabs)
{
    QSet<QString> paths;
    for (const PageItemModel &tab : tabs) {
        if (tab.data)
            paths.unite(labelPicturePaths(*tab.data));
    }
    return paths;
}

} // namespace

OpenLabelPictures::OpenLabelPictures()
{
    LabelPictureStore::instance().setNamedPictures([this] {
        if (!_named)
            _named = picturesNamedBy(_tabs);
        return *_named;
    });
}

OpenLabelPictures::~OpenLabelPictures()
{
    // The callback captures this object, so it must not outlive it.
    LabelPictureStore::instance().setNamedPictures({});
}

void OpenLabelPictures::follow(const QList<PageItemModel> &tabs)
{
    QSet<QString> openIds;
    for (const PageItemModel &tab : tabs)
        openIds.insert(tab.id);
    QList<PageItemModel> closed;
    for (const PageItemModel &tab : std::as_const(_tabs)) {
        if (!openIds.contains(tab.id))
            closed.append(tab);
    }
    // Updated before the store is called, so that the callback answers for the new tabs.
    _tabs = tabs;
    _named.reset();
    LabelPictureStore &store = LabelPictureStore::instance();
    if (!closed.isEmpty())
        store.forgetPictures(picturesNamedBy(closed).subtract(picturesNamedBy(tabs)));
    else
        store.retryRefusedPictures();
}
