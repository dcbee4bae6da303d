#pragma once

#include "browser/cloud_browser_items.h"

#include <QPoint>

class CloudBrowserState;
class QWidget;

// The menus of the cloud browser, opened over `page`'s window: a label's and a folder's context menus, the
// menu of a right press in blank space, and the sort and size filter menus under their top bar icons. Each
// choice goes to the browser's state.
class CloudBrowserMenus {
public:
    CloudBrowserMenus(QWidget *page, CloudBrowserState &state) : _page(page), _state(state) {}

    void showLabelMenu(const CloudLabelItem &item, QPoint globalPos);
    void showFolderMenu(const LocalFolderEntry &entry, QPoint globalPos);
    void showBlankMenu(QPoint globalPos);
    void showSortMenu(QWidget *icon);
    void showFilterMenu(QWidget *icon);

private:
    // Where a menu under `icon` opens, in window coordinates.
    QPoint _under(QWidget *icon) const;

    QWidget *_page;
    CloudBrowserState &_state;
};
