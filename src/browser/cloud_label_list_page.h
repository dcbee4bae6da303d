#pragma once

#include "browser/cloud_browser_state.h"
#include "browser/mycloud_kind_tab_bar.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <memory>

class CloudBrowserContent;
class CloudBrowserMenus;
class CloudLabelFrame;
class CloudMarquee;
class LabelFilesTopBar;
class PullToRefresh;
struct LabelFileTileFields;
class QScrollArea;
class QVBoxLayout;

// What the cloud browser is handed by the home page: the dialogs that live above it.
struct CloudBrowserActions {
    // Opens the login dialog; `closed` runs when it is gone.
    std::function<void(QWidget *context, std::function<void()> closed)> login;
    // The floating help button's action.
    std::function<void(QWidget *context)> onHelp;
};

// The cloud label browser (home menu entry 1): the top bar, the path bar and the body with the folder strip
// and the labels, drawn from a CloudBrowserState whose parts hold everything. The page routes the presses in
// its body: to the band (CloudMarquee), the menus (CloudBrowserMenus) and the parts of the state.
class CloudLabelListPage : public QWidget {
    Q_OBJECT
public:
    explicit CloudLabelListPage(CloudBrowserActions actions, QWidget *parent = nullptr);
    ~CloudLabelListPage() override;

    CloudBrowserState &state() { return *_state; }
    QScrollArea *body() const { return _body; }
    // The band of a running marquee, or null.
    QWidget *band() const;
    MyCloudKindTabBar *kindTabBar() const { return _kindTabs; }
    PullToRefresh *pullToRefresh() const { return _pull; }

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CloudBrowserHooks _hooks();
    QWidget *_buildTopBar();
    QWidget *_buildBody();
    void _scheduleRebuild();
    void _rebuild();
    // The spinner until the first load, then the bars and the body; the path bar inside a folder.
    void _showChrome();
    // Shows the progress sign when a load runs past slowLoadMs, hides it when the load ends.
    void _followLoading();
    // Builds the tiles of the label places near the visible part of the body.
    void _fillTilesInView();
    // Shows the selections on the tiles in place, without building anything.
    void _showSelection();
    // Carries a label tile (blocks until the drop or the cancel).
    void _dragLabel(CloudLabelFrame *frame, QWidget *tile, const CloudLabelItem &item,
                    const LabelFileTileFields &fields, QPoint grab);
    // A mouse press in the body, with the regions under it (innermost first) and whether it lies on a tile.
    void _onContentPress(QMouseEvent *event, const QStringList &regions, bool onTile);
    void _startMarquee(bool folders, QMouseEvent *event);
    void _endMarquee();

    CloudBrowserActions _actions;
    std::unique_ptr<CloudBrowserState> _state;
    std::unique_ptr<CloudBrowserMenus> _menus;
    std::unique_ptr<CloudBrowserContent> _content;
    MyCloudContentKind _contentKind = MyCloudContentKind::tag;
    bool _rebuildQueued = false;
    // A load that runs longer than this shows the progress sign.
    static constexpr int slowLoadMs = 300;
    std::optional<quint64> _slowLoadTicket; // the wait of the load running
    bool _loadIsSlow = false;
    bool _labelDragRunning = false;
    bool _tilePressed = false;      // the primary button went down on a tile and is still held
    bool _rebuildHeld = false;      // a redraw waits for the pressed tile's release
    QString _editorFocusWanted;     // the folder whose editor takes the keyboard once it is made
    QString _editorSelectionWanted; // the folder whose editor selects its whole text once it is made
    LabelFilesTopBar *_topBar = nullptr;
    MyCloudKindTabBar *_kindTabs = nullptr;
    PullToRefresh *_pull = nullptr;
    QVBoxLayout *_column;
    QWidget *_pathBar = nullptr;
    QWidget *_spinner = nullptr;
    QScrollArea *_body;
    std::unique_ptr<CloudMarquee> _marquee;
};
