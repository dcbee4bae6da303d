#pragma once

#include "support/label_cloud_stand_in.h"

#include "app/qb_desktop_home_page.h"
#include "browser/cloud_browser_items.h"
#include "model/label_json.h"
#include "model/page_item_model.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QString>

#include <memory>
#include <optional>

class CloudLabelListPage;
class LabelFileTile;
class QLineEdit;
class QWidget;
class QWindow;
class RecentFilesContent;
class TopBarItem;

// "Shelf": a 40 × 30 mm label holding one rectangle, its x at 60 canvas pixels (4 mm).
extern const QByteArray shelfLabel;
// The x of the label's first element.
double shapeX(const Json &label);
// The shape's x in the selected tab; none while a tab without a label is in front.
std::optional<double> selectedShapeX();
PageItemModel selectedTab();
// The screen's own pixels where the window lies: every window over it, as the X server composes them on xcb.
QImage screenOver(const QWidget &window);

// The main window against a stand-in of the label service that keeps what the program saves, logged in, driven as a
// user drives it: the keys and the mouse on what the window shows. Window tests of cloud work derive from it and call
// start() and stop() around each test function.
class CloudWindowUser {
protected:
    std::unique_ptr<LabelCloudStandIn> _cloud;
    std::unique_ptr<QBDesktopHomePage> _window;

    // English, and a login protector that keeps the token in memory: once per test program.
    static void prepare();
    // A fresh stand-in, a login, a fresh window.
    void start();
    void stop();

    QWindow *native() const { return _window->windowHandle(); }
    CloudLabelListPage *browser() const { return _window->findChild<CloudLabelListPage *>(); }
    LabelFileTile *cloudTile(const QString &title) const;
    // Home, then "My cloud", then a double click on the label's tile.
    void doubleClickInMyCloud(const QString &title);
    // Moves every element of the selected label half a millimetre right, with the keys.
    void editWithKeys();
    // "Shelf" stored in the cloud, opened from "My cloud" and edited.
    void openEditedShelfFromMyCloud();
    QList<RecordedRequest> saves() const { return _cloud->requestsTo(LabelCloudStandIn::savePath); }
    int folderSaves() const { return int(_cloud->requestsTo(LabelCloudStandIn::folderSavePath).size()); }
    // Moves every element of the selected label half a millimetre (7.5 canvas pixels) right, with the keys.
    void nudgeRight();
    // Ctrl+S, and the toast that follows: the translation of the key, or the text given.
    void saveWithKeys(const QString &toastKey, const QString &text = {});
    // Quits and starts again: nothing of the run before is left but the files and the login.
    void restart();
    RecentFilesContent *recentFiles() const;
    // The tiles of the recent files with this title, once the list has read the cloud.
    QList<LabelFileTile *> recentTiles(const QString &title) const;
    // Home, then "Recent", its list read.
    void openRecent();
    // A click on the first recent tile with this title, as a user opens it.
    void clickRecentTile(const QString &title);
    void openMyCloud();
    // The name editor of the cloud browser, once it has the keyboard.
    QLineEdit *focusedFolderEditor() const;
    // The folder of the page with this name, once it is saved on the service under it.
    std::optional<LocalFolderEntry> savedFolderNamed(const QString &name) const;
    // The chip of the tab with this id in the title bar.
    TopBarItem *chipOf(const QString &tabId) const;
    // A click where the window shows this point of the widget, taken by whatever lies on top there.
    void clickInWindow(const QWidget *widget, QPoint point);
    // A click on the close button of the tab's chip.
    void clickCloseOf(const QString &tabId);
    // Clicks the button of the dialog over the window where the window shows it, as a user does, once it is there.
    void clickAnswerWhereShown(const char *buttonName);
    bool tabOpen(const QString &tabId) const;
    // "Shelf" from "My cloud", edited here, meets the edits another client saved meanwhile: the question of the
    // conflict is open.
    void meetAConflict();
    // Answers the open question of a conflict with "Open the cloud copy": the cloud's version in a new tab, in front.
    void openTheCloudCopy();
    // A new label tab titled "Shelf", as the new-label dialog makes one.
    void openNewShelf();
};
