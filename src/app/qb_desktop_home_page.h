#pragma once

#include "app/open_label_pictures.h"
#include "model/page_item_model.h"
#include "platform/observation.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class GlobalShortcuts;
class QStackedWidget;
class TopBar;

// The program's only window: the title bar over one page per open tab. Every page stays alive while
// its tab is open; only the selected tab's page is shown. It opens the label files named on the
// command line after its first frame, and those that later starts hand over when they arrive.
class QBDesktopHomePage : public QWidget {
    Q_OBJECT
public:
    explicit QBDesktopHomePage(QWidget *parent = nullptr);
    ~QBDesktopHomePage() override;

    // The page of one tab: the label editor for a label tab, the home page otherwise.
    static QWidget *getIndexPage(const PageItemModel &tab);

    // Opens label files as tabs, one after the other, once a worker has read them; those that cannot be read
    // are named in one toast. filesOpened follows.
    void openFilesByPaths(const QStringList &paths);

    TopBar *topBar() const { return _topBar; }
    QStackedWidget *pageStack() const { return _pages; }
    QWidget *pageOf(const QString &tabId) const { return _pagesById.value(tabId); }
    GlobalShortcuts &shortcuts() const { return *_shortcuts; }

Q_SIGNALS:
    // After the files of an openFilesByPaths (the first frame's pending files too) were read and opened.
    void filesOpened();

protected:
    void showEvent(QShowEvent *event) override;
    // Closing the window asks about every label with unsaved changes first; "Cancel" keeps it open.
    void closeEvent(QCloseEvent *event) override;

private:
    void _followTabs();
    void _openPendingFiles();

    TopBar *_topBar;
    QStackedWidget *_pages;
    QHash<QString, QPointer<QWidget>> _pagesById;
    GlobalShortcuts *_shortcuts;
    OpenLabelPictures _pictures;
    Observation _tabsObservation;
    bool _shownOnce = false;
    bool _askingBeforeClose = false;
    bool _closeSettled = false;
};
