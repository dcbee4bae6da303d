#pragma once

#include "browser/cloud_browser_items.h"

#include <QList>
#include <QPoint>

#include <functional>

class CloudBrowserMenus;
class CloudBrowserState;
class CloudLabelFrame;
struct LabelFileTileFields;
class QWidget;

// Builds the content of the cloud browser's body from its state: the folder strip over the places of the
// labels (a grid of cards or a list of rows), or the strip over a note when no label is shown. Each label gets
// its place at once and its tile only when `CloudLabelFrame::fill` asks for it.
class CloudBrowserContent {
public:
    // Carries a label tile (blocks until the drop or the cancel).
    using DragLabel = std::function<void(CloudLabelFrame *frame, QWidget *tile, const CloudLabelItem &item,
                                         const LabelFileTileFields &fields, QPoint grab)>;

    // Connections of the tiles are made in the context of `page`.
    CloudBrowserContent(QWidget *page, CloudBrowserState &state, CloudBrowserMenus &menus, DragLabel drag);

    bool gridMode() const { return _gridMode; }
    void setGridMode(bool grid) { _gridMode = grid; }

    // The body's content for a view `width` pixels wide.
    QWidget *build(int width);

private:
    QWidget *_buildFolderStrip(const QList<LocalFolderEntry> &folders, int width);
    // The label area: the strip of `folders` over the label places and the load-more row.
    QWidget *_buildLabels(const QList<CloudLabelItem> &labels, const QList<LocalFolderEntry> &folders, int width);
    QWidget *_buildLabelPlaces(const QList<CloudLabelItem> &labels);
    QWidget *_buildEmpty(const QString &key);
    // The tile of one label, with its callbacks and its drag source.
    QWidget *_buildLabelTile(const CloudLabelItem &item);

    QWidget *_page;
    CloudBrowserState &_state;
    CloudBrowserMenus &_menus;
    DragLabel _drag;
    bool _gridMode = true;
};
