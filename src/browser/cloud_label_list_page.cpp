/*
 * Puts the bars, the spinner and the scrolling body together and keeps them in step with the
 * browser state. The state speaks through hooks: a change queues one _rebuild(), which replaces
 * the body's content, while a selection change updates the existing frames and tiles in place. The
 * other way round, an event filter on the window sees presses first and turns them, by the region
 * they hit, into selection changes, a menu or a marquee. A rebuild is held back while a tile is
 * pressed or carried, and queued again once that ends.
 */
#include "browser/cloud_label_list_page.h"

#include "browser/cloud_browser_content.h"
#include "browser/cloud_browser_menus.h"
#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_drag.h"
#include "browser/cloud_label_frame.h"
#include "browser/cloud_marquee.h"
#include "browser/cloud_path_bar.h"
#include "browser/label_files_chrome.h"
#include "browser/label_files_top_bar.h"
#include "browser/pull_to_refresh.h"
#include "platform/focus_frame.h"
#include "platform/timer_scheduler.h"
#include "platform/toast.h"
#include "platform/translations.h"

#include <QApplication>
#include <QDrag>
#include <QGraphicsOpacityEffect>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// The regions named on the widgets from the one under a point up to the window.
QStringList regionsAt(QPoint globalPos)
{
    QStringList regions;
    for (QWidget *widget = QApplication::widgetAt(globalPos); widget; widget = widget->parentWidget()) {
        const QString region = widget->property(CloudRegion::property).toString();
        if (!region.isEmpty())
            regions << region;
    }
    return regions;
}

} // namespace

CloudLabelListPage::CloudLabelListPage(CloudBrowserActions actions, QWidget *parent)
    : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("cloudLabelListPage"));
    // The state comes first, since the menus and the content are given references to it. Its hooks
    // capture the page itself, so they can be made before the widgets they use.
    _state = std::make_unique<CloudBrowserState>(_hooks());
    _menus = std::make_unique<CloudBrowserMenus>(this, *_state);
    _content = std::make_unique<CloudBrowserContent>(
        this, *_state, *_menus,
        [this](CloudLabelFrame *frame, QWidget *tile, const CloudLabelItem &item, const LabelFileTileFields &fields,
               QPoint grab) { _dragLabel(frame, tile, item, fields, grab); });

    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addWidget(_buildTopBar());
    _kindTabs = new MyCloudKindTabBar(_contentKind, [this](MyCloudContentKind kind) {
        _contentKind = kind;
        _scheduleRebuild();
    });
    _column->addWidget(_kindTabs);
    _spinner = new QProgressBar;
    _spinner->setObjectName(QStringLiteral("cloudLoadingSpinner"));
    // An empty range makes the bar run without showing a share of the work done.
    static_cast<QProgressBar *>(_spinner)->setRange(0, 0);
    _spinner->setFixedSize(48, 6);
    _column->addWidget(_spinner, 0, Qt::AlignCenter);
    _column->addWidget(_buildBody(), 1);
    auto *help = new LabelFilesQaFloatButton(this);
    connect(help, &QAbstractButton::clicked, this, [this] {
        if (_actions.onHelp)
            _actions.onHelp(this);
    });
    // Drawn once before loading starts, so that the spinner stands in for the bars and the body
    // until something has been loaded.
    _rebuild();
    _state->start();
}

CloudLabelListPage::~CloudLabelListPage()
{
    // The marquee was given the body and the selection part, so it goes first, while both still
    // exist.
    _marquee.reset();
}

CloudBrowserHooks CloudLabelListPage::_hooks()
{
    CloudBrowserHooks hooks;
    // The spinner follows the loading state at once; the costlier redraw waits for the event loop.
    hooks.changed = [this] {
        _followLoading();
        _scheduleRebuild();
    };
    hooks.selectionChanged = [this] { _showSelection(); };
    hooks.snack = [this](const QString &text) { Toast::showOver(this, text); };
    hooks.toast = [this](const QString &text) { Toast::showOver(this, text); };
    hooks.login = [this](std::function<void()> closed) {
        if (_actions.login)
            _actions.login(this, std::move(closed));
    };
    hooks.confirm = [this](const QString &questionKey, std::function<void(bool)> answered) {
        showLabelFilesConfirmDialog(this, trKey(QStringLiteral("home_recent_menu_delete_record")), trKey(questionKey),
                                    std::move(answered));
    };
    // Looked up anew at each call, because a rebuild replaces the tiles. The result is null when
    // the folder has no tile or its tile shows a plain name. The hooks copy this lambda, as they
    // outlive the method.
    auto editorOf = [this](const QString &id) -> QLineEdit * {
        auto *tile = _body->findChild<CloudFolderTile *>(QStringLiteral("cloudFolderTile_") + id);
        return tile ? tile->nameEditor() : nullptr;
    };
    // An editor that the next redraw makes takes the keyboard then.
    hooks.focusFolderEditor = [this, editorOf](const QString &id) {
        if (QLineEdit *editor = editorOf(id)) {
            editor->setFocus(Qt::OtherFocusReason);
            editor->selectAll();
        } else {
            _editorFocusWanted = id;
        }
    };
    // A refused name comes with a redraw, which makes the editor anew.
    hooks.selectFolderName = [this](const QString &id) { _editorSelectionWanted = id; };
    // The tile's event filter sees this as a focus loss, just as when the user leaves the field.
    hooks.unfocusFolderEditor = [editorOf](const QString &id) {
        if (QLineEdit *editor = editorOf(id))
            editor->clearFocus();
    };
    // A band belongs to the folder it was drawn in.
    hooks.navigated = [this] { _endMarquee(); };
    hooks.view = [this] { return this; };
    return hooks;
}

QWidget *CloudLabelListPage::_buildTopBar()
{
    LabelFilesTopBarFields fields;
    fields.searchHint = trKey(QStringLiteral("home_recent_search_hint"));
    fields.cloud = true;
    fields.onRefresh = [this] { _state->listing().loadData(true); };
    fields.onCreateFolder = [this] { _state->folderNames().addLocalFolder(); };
    fields.onSort = [this] { _menus->showSortMenu(_topBar->sortIcon()); };
    fields.onFilter = [this] { _menus->showFilterMenu(_topBar->filterIcon()); };
    // The grid mode is kept by the content and not by the state, so no change hook follows and the
    // page queues the redraw itself.
    fields.onGrid = [this] {
        _content->setGridMode(true);
        _scheduleRebuild();
    };
    fields.onList = [this] {
        _content->setGridMode(false);
        _scheduleRebuild();
    };
    _topBar = new LabelFilesTopBar(fields);
    connect(_topBar->searchEdit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { _state->listing().setSearchText(text); });
    return _topBar;
}

QWidget *CloudLabelListPage::_buildBody()
{
    _body = new QScrollArea;
    _body->setObjectName(QStringLiteral("cloudBrowserBody"));
    _body->setWidgetResizable(true);
    _body->setFrameShape(QFrame::NoFrame);
    // Tab stops on the body to scroll it by keys, as on the recent files: it shows that it has the keyboard.
    showFocusRingOf(*_body, 6);
    _pull =
        new PullToRefresh(_body, [this](std::function<void()> done) { _state->listing().refresh(std::move(done)); });
    // Tiles are made as their places come near, so scrolling has to look for new ones.
    connect(_body->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _fillTilesInView(); });
    _body->viewport()->installEventFilter(this);
    return _body;
}

QWidget *CloudLabelListPage::band() const
{
    return _marquee ? _marquee->band() : nullptr;
}

void CloudLabelListPage::_scheduleRebuild()
{
    // Several changes before the next turn of the event loop lead to one rebuild. It is queued
    // rather than run here because it deletes tiles, and the change may come from the event
    // handler of one of them.
    if (_rebuildQueued)
        return;
    _rebuildQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { _rebuild(); }, Qt::QueuedConnection);
}

void CloudLabelListPage::_showChrome()
{
    const bool loaded = _state->loadedOnce();
    // Shown until the first load is done, and later when a load has outlasted the delay in
    // _followLoading().
    _spinner->setVisible(!loaded || _loadIsSlow);
    _topBar->setVisible(loaded);
    _kindTabs->setVisible(loaded);
    _kindTabs->setKind(_contentKind);
    _body->setVisible(loaded);
    _topBar->setGridMode(_content->gridMode());
    _topBar->setFilterActive(!_state->listing().sizeFilter().isEmpty());

    // The path bar is made anew for the current path and left out at the root. It goes right below
    // the kind tabs, wherever they stand in the column.
    delete _pathBar;
    _pathBar = _state->path().isEmpty() ? nullptr : new CloudPathBar(_state->listing());
    if (_pathBar)
        _column->insertWidget(_column->indexOf(_kindTabs) + 1, _pathBar);
}

void CloudLabelListPage::_followLoading()
{
    // The hooks are handed out before the spinner is made, so a change may come too early for it.
    if (!_spinner)
        return;
    if (!_state->listing().loading()) {
        // A load that ends within the delay cancels the timer, so the spinner does not flash up
        // for it.
        if (_slowLoadTicket)
            programTimers().cancel(*std::exchange(_slowLoadTicket, std::nullopt));
        _loadIsSlow = false;
        _spinner->setVisible(!_state->loadedOnce());
        return;
    }
    // The ticket stays set until loading ends, even after the timer has fired. Further changes
    // during the same load therefore neither restart the wait nor schedule a second one.
    if (_slowLoadTicket)
        return;
    _slowLoadTicket = programTimers().schedule(slowLoadMs, this, [this] {
        _loadIsSlow = true;
        _spinner->setVisible(true);
    });
}

void CloudLabelListPage::_rebuild()
{
    // Cleared before the early return too, so that a held rebuild can be queued again later.
    _rebuildQueued = false;
    // A pressed tile lives until its release (or its drag ends), so that the press still makes its click or
    // its drag; the page is drawn anew then.
    if (_labelDragRunning || (_tilePressed && (QGuiApplication::mouseButtons() & Qt::LeftButton))) {
        // Only noted here: the event filter queues the rebuild after the release, and _dragLabel()
        // queues one when its drag ends.
        _rebuildHeld = true;
        return;
    }
    _showChrome();
    // New content would lose the scroll position. The value is set again after the content has its
    // height, since the scroll bar cuts values to its range.
    const int scroll = _body->verticalScrollBar()->value();
    // The name editor keeps the keyboard across the rebuild only when it has it now: after a refused name
    // that came with the focus loss, the next keys go where the user sent them.
    QWidget *focused = QApplication::focusWidget();
    const bool editorFocused =
        focused && focused->objectName() == QLatin1String("cloudFolderNameEditor") && _body->isAncestorOf(focused);
    // setWidget() deletes the old content with its editor. The flag keeps the tiles from reporting
    // that focus loss, and it is dropped before the new editor gets the keyboard, so that real
    // losses count again.
    CloudFolderTile::rebuilding = true;
    const int width = _body->viewport()->width();
    QWidget *content = _content->build(width);
    _body->setWidget(content);
    // Laid out now, so the tiles in view are made before the first paint.
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    // At least as high as the viewport: content of 300 in a viewport of 500 becomes 500, so the
    // blank part below still belongs to the content.
    content->resize(width, std::max(height, _body->viewport()->height()));
    content->layout()->activate();
    _body->verticalScrollBar()->setValue(scroll);
    _fillTilesInView();
    _pull->setEnabled(!_state->labels().isEmpty());
    CloudFolderTile::rebuilding = false;
    const std::optional<QString> editing = _state->folderNames().editingFolderId();
    auto *tile =
        editing ? content->findChild<CloudFolderTile *>(QStringLiteral("cloudFolderTile_") + *editing) : nullptr;
    if (QLineEdit *editor = tile ? tile->nameEditor() : nullptr) {
        // A wish counts only when it names the folder that is being edited now.
        const bool focusWanted = _editorFocusWanted == *editing;
        if (editorFocused || focusWanted)
            editor->setFocus(Qt::OtherFocusReason);
        if (focusWanted || _editorSelectionWanted == *editing)
            editor->selectAll();
    }
    // Dropped even when no editor was found, so that an old wish does not take the keyboard at
    // some later rebuild.
    _editorFocusWanted.clear();
    _editorSelectionWanted.clear();
    // A band being drawn must stay above the content that was just put in.
    if (_marquee)
        _marquee->raiseBand();
}

void CloudLabelListPage::_fillTilesInView()
{
    QWidget *viewport = _body->viewport();
    // A view's height ahead and behind, so a scroll step finds its tiles made.
    const QRect near = viewport->rect().adjusted(0, -viewport->height(), 0, viewport->height());
    // With a viewport 600 high, places that touch the span from -600 to 1200 get their tile; one
    // that starts at 1300 waits until it is scrolled nearer. Tiles already made are kept.
    for (CloudLabelFrame *frame : _body->findChildren<CloudLabelFrame *>()) {
        if (frame->tile())
            continue;
        const QRect place(frame->mapTo(viewport, QPoint(0, 0)), frame->size());
        if (place.intersects(near))
            frame->fill();
    }
}

void CloudLabelListPage::_showSelection()
{
    // Frames whose state stays the same return early from setSelected() and are not painted.
    // Folder tiles read the selection while painting, so they just need an update.
    const QStringList &selected = _state->selectedLabelIds();
    for (CloudLabelFrame *frame : _body->findChildren<CloudLabelFrame *>())
        frame->setSelected(selected.contains(frame->labelId()));
    for (CloudFolderTile *tile : _body->findChildren<CloudFolderTile *>())
        tile->update();
}

void CloudLabelListPage::_dragLabel(CloudLabelFrame *frame, QWidget *tile, const CloudLabelItem &item,
                                    const LabelFileTileFields &fields, QPoint grab)
{
    // The row height comes from the tile on screen, and the image is drawn as a list row whenever
    // the content is not in grid mode.
    QDrag *drag = cloudLabelDrag(frame, item, fields, !_content->gridMode(), tile->height(), grab, devicePixelRatioF());
    // The tile stays in its place, faint and without its frame, while it is carried.
    frame->setSelected(false);
    auto *faint = new QGraphicsOpacityEffect(frame);
    faint->setOpacity(0.35);
    frame->setGraphicsEffect(faint);
    // exec() runs an event loop in which the page may be deleted. The guard tells so afterwards,
    // and then no member may be touched.
    QPointer<CloudLabelListPage> self(this);
    // Holds back rebuilds, which would delete the frame that is the source of the running drag.
    _labelDragRunning = true;
    drag->exec(Qt::MoveAction);
    if (!self)
        return;
    // The drag may have swallowed the release, so the press is ended here and not left to the
    // event filter. The rebuild is queued even when none was held, because it replaces the faint
    // frame with a fresh one.
    _labelDragRunning = false;
    _tilePressed = false;
    _rebuildHeld = false;
    _scheduleRebuild();
}

// The native window exists by the time of the show event. Showing the page again does not double
// the filter, since Qt keeps one entry for the same filter object.
void CloudLabelListPage::showEvent(QShowEvent *event)
{
    // The window's own events: every press reaches the page once, before the widget under it sees it.
    if (QWindow *handle = window()->windowHandle())
        handle->installEventFilter(this);
    QWidget::showEvent(event);
}

// Watches two objects: the viewport for its size and the window for the mouse. It returns false on
// every path, so the widgets still get their events.
bool CloudLabelListPage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == _body->viewport()) {
        // Queued, so that the layout has taken the new size before the places are compared with
        // the viewport.
        if (type == QEvent::Resize)
            QMetaObject::invokeMethod(
                this, [this] { _fillTilesInView(); }, Qt::QueuedConnection);
        return false;
    }
    // A move without the left button counts as the release too, in case that was not seen here.
    if ((type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) && _tilePressed
        && !(static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
        _tilePressed = false;
        // The rebuild is queued, not run, so the pressed tile still gets this release and can make
        // its click.
        if (std::exchange(_rebuildHeld, false))
            _scheduleRebuild();
        return false;
    }
    if (type != QEvent::MouseButtonPress || !isVisible())
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    const QPoint at = press->globalPosition().toPoint();
    QWidget *under = QApplication::widgetAt(at);
    // Presses on the bars, or on a widget outside the body, change nothing here.
    if (!under || !_body->isVisible() || (_body != under && !_body->isAncestorOf(under)))
        return false;
    const QStringList regions = regionsAt(at);
    const bool onTile = regions.contains(QLatin1String(CloudRegion::folderTile))
                        || regions.contains(QLatin1String(CloudRegion::labelTile));
    // Noted for the left button alone, so a right press during a held left one does not end the
    // hold.
    if (press->button() == Qt::LeftButton)
        _tilePressed = onTile;
    if (isRealMouse(press))
        _onContentPress(press, regions, onTile);
    return false;
}

void CloudLabelListPage::_onContentPress(QMouseEvent *event, const QStringList &regions, bool onTile)
{
    // On a tile the right button is left to the tile's own menu.
    if (event->buttons() & Qt::RightButton) {
        if (!onTile)
            _menus->showBlankMenu(event->globalPosition().toPoint());
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    // A press need not move the keyboard, so it is taken away by hand. The focus loss then reaches
    // the editor's tile, which reports it to the state. Presses inside the name field are left
    // alone.
    if (_state->folderNames().editingFolderId() && !regions.contains(QLatin1String(CloudRegion::folderNameField))) {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    // The list holds the regions of the parents as well, so a tile must be tested before the strip
    // or area around it, or a press on it would start a band. A press on one kind of tile clears
    // the selection of the other kind; selecting the tile itself is left to its tap.
    if (regions.contains(QLatin1String(CloudRegion::folderTile))) {
        _state->selection().clearLabelSelection();
    } else if (regions.contains(QLatin1String(CloudRegion::folderStrip))) {
        _startMarquee(true, event);
    } else if (regions.contains(QLatin1String(CloudRegion::labelTile))) {
        _state->selection().clearFolderSelection();
    } else if (regions.contains(QLatin1String(CloudRegion::labelArea))) {
        _startMarquee(false, event);
    } else {
        _state->selection().clearSelections();
    }
}

void CloudLabelListPage::_startMarquee(bool folders, QMouseEvent *event)
{
    // An earlier band is ended and the selections are emptied before the new marquee starts, so it
    // begins with nothing selected.
    _endMarquee();
    _state->selection().clearSelections();
    _marquee =
        std::make_unique<CloudMarquee>(this, _body, _state->selection(), folders, event->globalPosition().toPoint(),
                                       event->pointingDevice(), [this] { _endMarquee(); });
}

void CloudLabelListPage::_endMarquee()
{
    if (!_marquee)
        return;
    // The filter may be running: it is deleted later.
    _marquee->stop();
    // release() empties the pointer at once, so band() returns null and a new marquee can start
    // before the event loop deletes the old one.
    _marquee.release()->deleteLater();
}
