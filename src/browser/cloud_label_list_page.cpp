#include "browser/cloud_label_list_page.h"

#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_drag.h"
#include "browser/cloud_label_frame.h"
#include "browser/label_file_size_text.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_chrome.h"
#include "browser/label_files_top_bar.h"
#include "browser/mycloud_kind_tab_bar.h"
#include "browser/pull_to_refresh.h"
#include "forms/elided_label.h"
#include "forms/fade_menu.h"
#include "forms/tile_grid_layout.h"
#include "model/label_size_presets.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/service_texts.h"

#include <QApplication>
#include <QDrag>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QWheelEvent>
#include <QVBoxLayout>
#include <QWindow>

namespace {

constexpr int sideInset = 24;
constexpr int pathSegmentMaxWidth = 200; // a longer folder name is cut with an ellipsis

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

bool isMouse(const QMouseEvent *event)
{
    return event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
}

QPushButton *textButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    return button;
}

} // namespace

// A rubber band that follows one mouse from its press to its release, anywhere in the window: an
// application event filter that lives only as long as the band. A band whose release may never come ends
// early: on Escape, when the window loses activation (a popup or another window took the pointer), and when
// its mouse moves with the primary button no longer held (the release went elsewhere).
class CloudLabelListPage::Marquee : public QObject {
public:
    Marquee(CloudLabelListPage &page, bool folders, QPoint start, const QPointingDevice *device)
        : folders(folders), start(start), current(start), _page(page), _device(device)
    {
        qApp->installEventFilter(this);
    }
    ~Marquee() override { qApp->removeEventFilter(this); }

    const bool folders;
    const QPoint start;
    QPoint current;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
                return false;
            _page._endMarquee(); // deletes this filter
            return true;
        case QEvent::WindowDeactivate:
            if (watched == _page.window())
                _page._endMarquee();
            return false;
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease: break;
        default: return false;
        }
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Another pointer, or a touch turned into mouse events, does not move this band.
        if (mouse->pointingDevice() != _device || !isMouse(mouse))
            return false;
        const QPoint at = mouse->globalPosition().toPoint();
        if (event->type() == QEvent::MouseMove) {
            if (!(mouse->buttons() & Qt::LeftButton))
                _page._endMarquee();
            else if (at != current)
                _page._updateMarquee(at);
            return false;
        }
        if (mouse->button() == Qt::LeftButton) {
            _page._updateMarquee(at);
            _page._endMarquee();
        }
        return false;
    }

private:
    CloudLabelListPage &_page;
    const QPointingDevice *_device;
};

CloudLabelListPage::CloudLabelListPage(CloudBrowserActions actions, QWidget *parent)
    : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("cloudLabelListPage"));
    CloudBrowserHooks hooks;
    hooks.changed = [this] { _scheduleRebuild(); };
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
    hooks.selectFolderName = [editorOf](const QString &id) {
        if (QLineEdit *editor = editorOf(id))
            editor->selectAll();
    };
    hooks.unfocusFolderEditor = [editorOf](const QString &id) {
        if (QLineEdit *editor = editorOf(id))
            editor->clearFocus();
    };
    // A band belongs to the folder it was drawn in.
    hooks.navigated = [this] { _endMarquee(); };
    _state = std::make_unique<CloudBrowserState>(std::move(hooks));

    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    LabelFilesTopBarFields fields;
    fields.searchHint = trKey(QStringLiteral("home_recent_search_hint"));
    fields.cloud = true;
    fields.onRefresh = [this] { _state->loadData(true); };
    fields.onCreateFolder = [this] { _state->addLocalFolder(); };
    fields.onSort = [this] { _openSortMenu(); };
    fields.onFilter = [this] { _openFilterMenu(); };
    fields.onGrid = [this] {
        _gridMode = true;
        _scheduleRebuild();
    };
    fields.onList = [this] {
        _gridMode = false;
        _scheduleRebuild();
    };
    _topBar = new LabelFilesTopBar(fields);
    connect(_topBar->searchEdit(), &QLineEdit::textChanged, this,
            [this](const QString &text) { _state->setSearchText(text); });
    _column->addWidget(_topBar);
    _kindTabs = new MyCloudKindTabBar(_contentKind, [this](MyCloudContentKind kind) {
        _contentKind = kind;
        _scheduleRebuild();
    });
    _column->addWidget(_kindTabs);
    _spinner = new QProgressBar;
    _spinner->setObjectName(QStringLiteral("cloudLoadingSpinner"));
    static_cast<QProgressBar *>(_spinner)->setRange(0, 0);
    _spinner->setFixedSize(48, 6);
    _column->addWidget(_spinner, 0, Qt::AlignCenter);
    _body = new QScrollArea;
    _body->setObjectName(QStringLiteral("cloudBrowserBody"));
    _body->setWidgetResizable(true);
    _body->setFrameShape(QFrame::NoFrame);
    _column->addWidget(_body, 1);
    _pull = new PullToRefresh(_body, [this](std::function<void()> done) { _state->refresh(std::move(done)); });
    connect(_body->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { _fillTilesInView(); });
    _body->viewport()->installEventFilter(this);
    auto *help = new LabelFilesQaFloatButton(this);
    connect(help, &QAbstractButton::clicked, this, [this] {
        if (_actions.onHelp)
            _actions.onHelp(this);
    });
    _rebuild();
    _state->start();
}

CloudLabelListPage::~CloudLabelListPage()
{
    _marquee.reset();
}

void CloudLabelListPage::_scheduleRebuild()
{
    if (_rebuildQueued)
        return;
    _rebuildQueued = true;
    QMetaObject::invokeMethod(
        this, [this] { _rebuild(); }, Qt::QueuedConnection);
}

void CloudLabelListPage::_rebuild()
{
    _rebuildQueued = false;
    // A pressed tile lives until its release (or its drag ends), so that the press still makes its click or
    // its drag; the page is drawn anew then.
    if (_labelDragRunning || (_tilePressed && (QGuiApplication::mouseButtons() & Qt::LeftButton))) {
        _rebuildHeld = true;
        return;
    }
    const bool loaded = _state->loadedOnce();
    _spinner->setVisible(!loaded);
    _topBar->setVisible(loaded);
    _kindTabs->setVisible(loaded);
    _kindTabs->setKind(_contentKind);
    _body->setVisible(loaded);
    _topBar->setGridMode(_gridMode);
    _topBar->setFilterActive(!_state->sizeFilter().isEmpty());

    delete _pathBar;
    _pathBar = _state->path().isEmpty() ? nullptr : _buildPathBar();
    if (_pathBar)
        _column->insertWidget(_column->indexOf(_kindTabs) + 1, _pathBar);

    const int scroll = _body->verticalScrollBar()->value();
    // The name editor keeps the keyboard across the rebuild only when it has it now: after a refused name
    // that came with the focus loss, the next keys go where the user sent them.
    QWidget *focused = QApplication::focusWidget();
    const bool editorFocused = focused && focused->objectName() == QLatin1String("cloudFolderNameEditor")
                               && _body->isAncestorOf(focused);
    CloudFolderTile::rebuilding = true;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cloudBrowserContent"));
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<CloudLabelItem> labels = _state->filteredLabels();
    const QList<LocalFolderEntry> folders = _state->filteredFolders();
    if (!_state->labels().isEmpty() && !labels.isEmpty()) {
        rows->addWidget(_buildLabels(labels, folders));
    } else if (!_state->labels().isEmpty()) {
        if (!folders.isEmpty())
            rows->addWidget(_buildFolderStrip(folders));
        rows->addSpacing(80);
        rows->addWidget(_buildEmpty(QStringLiteral("home_recent_empty")));
    } else if (!_state->folders().isEmpty()) {
        if (!folders.isEmpty())
            rows->addWidget(_buildFolderStrip(folders));
        rows->addSpacing(24);
        rows->addWidget(_buildEmpty(QStringLiteral("cloud_empty_labels")));
    } else {
        rows->addStretch(1);
        rows->addWidget(_buildEmpty(QStringLiteral("cloud_empty_labels")));
    }
    rows->addStretch(1);
    _body->setWidget(content);
    // Laid out now, so the tiles in view are made before the first paint.
    const int width = _body->viewport()->width();
    const int height = content->hasHeightForWidth() ? content->heightForWidth(width) : content->sizeHint().height();
    content->resize(width, std::max(height, _body->viewport()->height()));
    content->layout()->activate();
    _body->verticalScrollBar()->setValue(scroll);
    _fillTilesInView();
    _pull->setEnabled(!_state->labels().isEmpty());
    CloudFolderTile::rebuilding = false;
    const std::optional<QString> editing = _state->editingFolderId();
    const bool focusWanted = editing && _editorFocusWanted == *editing;
    if (editing && (editorFocused || focusWanted)) {
        auto *tile = content->findChild<CloudFolderTile *>(QStringLiteral("cloudFolderTile_") + *editing);
        if (tile && tile->nameEditor()) {
            tile->nameEditor()->setFocus(Qt::OtherFocusReason);
            if (focusWanted)
                tile->nameEditor()->selectAll();
        }
    }
    _editorFocusWanted.clear();
    if (_band)
        _band->raise();
}

QWidget *CloudLabelListPage::_buildPathBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("cloudPathBar"));
    bar->setFixedHeight(36);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(sideInset, 0, sideInset, 0);
    auto *back = textButton(QStringLiteral("←"), QStringLiteral("cloudPathBack"));
    connect(back, &QPushButton::clicked, this, [this] { _state->navigateUp(); });
    row->addWidget(back);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);
    // The breadcrumb scrolls sideways and each name is cut with an ellipsis, so no depth of folders and no
    // length of names widens the window.
    auto *crumbs = new QWidget;
    auto *line = new QHBoxLayout(crumbs);
    line->setContentsMargins(0, 0, 0, 0);
    const QList<CloudPathSeg> &path = _state->path();
    for (int i = -1; i < path.size(); ++i) {
        const QString text = i < 0 ? trKey(QStringLiteral("home_my_cloud")) : path.at(i).name;
        if (i >= 0)
            line->addWidget(new QLabel(QStringLiteral("›")));
        const bool current = i == path.size() - 1;
        auto *segment = new ElidedLabel;
        segment->setObjectName(current ? QStringLiteral("cloudPathCurrent") : QStringLiteral("cloudPathSegment%1").arg(i + 1));
        QFont font = segment->font();
        font.setPixelSize(13);
        font.setWeight(current ? QFont::DemiBold : QFont::Normal);
        segment->setFont(font);
        QPalette colours = segment->palette();
        colours.setColor(QPalette::WindowText, current ? QColor(0xFF2F3133) : QColor(0xFF8A8F99));
        segment->setPalette(colours);
        segment->setFullText(text);
        segment->setMaximumWidth(pathSegmentMaxWidth);
        segment->setMinimumWidth(std::min(pathSegmentMaxWidth, segment->fontMetrics().horizontalAdvance(text) + 2));
        if (!current) {
            segment->setCursor(Qt::PointingHandCursor);
            segment->installEventFilter(this);
            segment->setProperty("pathIndex", i);
        }
        line->addWidget(segment);
    }
    line->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("cloudPathCrumbs"));
    scroll->setWidget(crumbs);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setMinimumWidth(0);
    scroll->viewport()->setAutoFillBackground(false);
    crumbs->setAutoFillBackground(false);
    row->addWidget(scroll, 1);
    // The current folder, at the end, is the part in view; the wheel scrolls back towards the root.
    QMetaObject::invokeMethod(
        scroll,
        [scroll] { scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum()); },
        Qt::QueuedConnection);
    scroll->viewport()->installEventFilter(this);
    return bar;
}

QWidget *CloudLabelListPage::_buildFolderStrip(const QList<LocalFolderEntry> &folders)
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("cloudFolderStrip"));
    strip->setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::folderStrip));
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(sideInset, sideInset, sideInset, 18);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(16);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int available = _body->viewport()->width() - 2 * sideInset;
    const int columns = std::max(1, (available + 28) / (CloudFolderTile::tileWidth + 28));
    for (int i = 0; i < folders.size(); ++i) {
        auto *tile = new CloudFolderTile(*_state, folders.at(i));
        connect(tile, &CloudFolderTile::menuRequested, this, &CloudLabelListPage::_showFolderMenu);
        grid->addWidget(tile, i / columns, i % columns);
    }
    _folderStrip = strip;
    return strip;
}

QWidget *CloudLabelListPage::_buildLabels(const QList<CloudLabelItem> &labels, const QList<LocalFolderEntry> &folders)
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("cloudLabelArea"));
    area->setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::labelArea));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, sideInset);
    if (!folders.isEmpty())
        column->addWidget(_buildFolderStrip(folders));
    auto *tileBox = new QWidget;
    QLayout *tiles = _gridMode ? static_cast<QLayout *>(TileGridLayout::forLabelTiles(tileBox))
                               : static_cast<QLayout *>(new QVBoxLayout(tileBox));
    tiles->setContentsMargins(sideInset, sideInset, sideInset, 0);
    tiles->setSpacing(TileGridLayout::LabelTiles::spacing);
    // Each label gets its place now and its tile once the place comes near the view (_fillTilesInView).
    QSize emptySize;
    if (!_gridMode && !labels.isEmpty()) {
        LabelFileTileFields sample;
        sample.title = labels.first().displayTitle();
        sample.sizeText = QStringLiteral("40x30mm");
        emptySize = LabelFileListRow(sample).sizeHint() + QSize(2, 2);
    }
    for (int i = 0; i < labels.size(); ++i) {
        const CloudLabelItem item = labels.at(i);
        auto *frame = new CloudLabelFrame(
            item.id, [this, item]() -> QWidget * { return _buildLabelTile(item); }, emptySize);
        frame->setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::labelTile));
        frame->setSelected(_state->selectedLabelIds().contains(item.id));
        if (_state->clipboard() && _state->clipboard()->cutsLabel(item.id)) {
            auto *dim = new QGraphicsOpacityEffect(frame);
            dim->setOpacity(0.4);
            frame->setGraphicsEffect(dim);
        }
        tiles->addWidget(frame);
    }
    column->addWidget(tileBox);
    if (_state->loading()) {
        auto *more = new QProgressBar;
        more->setRange(0, 0);
        more->setFixedSize(48, 6);
        column->addWidget(more, 0, Qt::AlignCenter);
    } else if (_state->canLoadMore()) {
        auto *more = textButton(trKey(QStringLiteral("load_more")), QStringLiteral("cloudLoadMore"));
        connect(more, &QPushButton::clicked, this, [this] { _state->loadMore(); });
        column->addWidget(more, 0, Qt::AlignCenter);
    }
    _labelArea = area;
    return area;
}

QWidget *CloudLabelListPage::_buildLabelTile(const CloudLabelItem &item)
{
    LabelFileTileFields fields;
    fields.title = item.displayTitle();
    const std::optional<std::optional<Json>> payload = _state->cachedPayload(item.id);
    if (payload && *payload) {
        fields.labelData = **payload;
        const QString size = labelFileSizeText(&**payload);
        if (!size.isEmpty())
            fields.sizeText = size;
    }
    fields.sourceText = recentFileSourceLabel(item.sources, item.id);
    fields.onTap = [this, item] {
        _state->labelPrimaryTap(item, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    };
    fields.onMore = [this, item](QWidget *icon) { _showLabelMenu(item, icon->mapToGlobal(QPoint(0, 24))); };
    LabelFileTile *tile = _gridMode ? static_cast<LabelFileTile *>(new LabelFileGridCard(fields))
                                    : static_cast<LabelFileTile *>(new LabelFileListRow(fields));
    connect(tile, &QWidget::customContextMenuRequested, this,
            [this, item, tile](QPoint at) { _showLabelMenu(item, tile->mapToGlobal(at)); });
    new CloudLabelDragSource(tile, [this, tile, item, fields](QPoint grab) {
        _dragLabel(static_cast<CloudLabelFrame *>(tile->parentWidget()), tile, item, fields, grab);
    });
    return tile;
}

void CloudLabelListPage::_fillTilesInView()
{
    QWidget *viewport = _body->viewport();
    // A view's height ahead and behind, so a scroll step finds its tiles made.
    const QRect near = viewport->rect().adjusted(0, -viewport->height(), 0, viewport->height());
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
    const QStringList &selected = _state->selectedLabelIds();
    for (CloudLabelFrame *frame : _body->findChildren<CloudLabelFrame *>())
        frame->setSelected(selected.contains(frame->labelId()));
    for (CloudFolderTile *tile : _body->findChildren<CloudFolderTile *>())
        tile->update();
}

void CloudLabelListPage::_dragLabel(CloudLabelFrame *frame, QWidget *tile, const CloudLabelItem &item,
                                    const LabelFileTileFields &fields, QPoint grab)
{
    QDrag *drag = cloudLabelDrag(frame, item, fields, !_gridMode, tile->height(), grab, devicePixelRatioF());
    // The tile stays in its place, faint and without its frame, while it is carried.
    frame->setSelected(false);
    auto *faint = new QGraphicsOpacityEffect(frame);
    faint->setOpacity(0.35);
    frame->setGraphicsEffect(faint);
    QPointer<CloudLabelListPage> self(this);
    _labelDragRunning = true;
    drag->exec(Qt::MoveAction);
    if (!self)
        return;
    _labelDragRunning = false;
    _tilePressed = false;
    _rebuildHeld = false;
    _scheduleRebuild();
}

QWidget *CloudLabelListPage::_buildEmpty(const QString &key)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("cloudEmptyView"));
    auto *column = new QVBoxLayout(box);
    column->addWidget(new LabelFilesNotagsEmpty, 0, Qt::AlignHCenter);
    auto *text = new QLabel(trKey(key));
    text->setObjectName(QStringLiteral("cloudEmptyText"));
    text->setStyleSheet(QStringLiteral("font-size: 14px; color: #8A8F99;"));
    column->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}

void CloudLabelListPage::_showLabelMenu(const CloudLabelItem &item, QPoint globalPos)
{
    const QList<CloudLabelItem> targets = _state->labelMenuTargets(item);
    const QList<FadeMenuItem> entries = {
        {QStringLiteral("open"), trKey(QStringLiteral("home_recent_menu_open"))},
        {QStringLiteral("copy"), trKey(QStringLiteral("copy"))},
        {QStringLiteral("cut"), trKey(QStringLiteral("cut"))},
        {QStringLiteral("delete"), trKey(QStringLiteral("home_recent_menu_delete_record")), true},
    };
    QPointer<CloudLabelListPage> self(this);
    FadeMenu::show(this, entries, window()->mapFromGlobal(globalPos),
                   [self, targets](const std::optional<QString> &value) {
                       if (self && value)
                           self->_state->labelMenuAction(*value, targets);
                   });
}

void CloudLabelListPage::_showFolderMenu(const LocalFolderEntry &entry, QPoint globalPos)
{
    static const QHash<QString, std::pair<const char *, bool>> labels = {
        {QStringLiteral("open"), {"label_open", false}},
        {QStringLiteral("rename"), {"home_recent_menu_rename", false}},
        {QStringLiteral("copy"), {"copy", false}},
        {QStringLiteral("cut"), {"cut", false}},
        {QStringLiteral("pasteInto"), {"mycloud_paste", false}},
        {QStringLiteral("delete"), {"delete", true}},
    };
    QList<FadeMenuItem> entries;
    for (const QString &value : _state->folderMenuValues(entry))
        entries << FadeMenuItem{value, trKey(QString::fromLatin1(labels.value(value).first)),
                                labels.value(value).second};
    QPointer<CloudLabelListPage> self(this);
    FadeMenu::show(
        this, entries, window()->mapFromGlobal(globalPos),
        [self, entry](const std::optional<QString> &value) {
            if (self && value)
                self->_state->folderMenuAction(entry, *value);
        },
        FadeMenu::defaultItemHeight, 150);
}

void CloudLabelListPage::_openSortMenu()
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 4);
    auto addRow = [this, column](const QString &name, const QString &text, bool titleAxis) {
        auto *row = textButton(QString(), name);
        row->setFixedHeight(34);
        auto refresh = [this, row, text, titleAxis] {
            const CloudLabelSortDir dir = titleAxis ? _state->sortState().title : _state->sortState().size;
            row->setText(text
                         + (dir == CloudLabelSortDir::asc    ? QStringLiteral("  ↑")
                            : dir == CloudLabelSortDir::desc ? QStringLiteral("  ↓")
                                                             : QString()));
        };
        refresh();
        connect(row, &QPushButton::clicked, this, [this, titleAxis, refresh] {
            _state->setSortState(titleAxis ? _state->sortState().cycleTitle() : _state->sortState().cycleSize());
            refresh();
        });
        column->addWidget(row);
    };
    addRow(QStringLiteral("cloudSortName"), trKey(QStringLiteral("cloud_sort_name")), true);
    addRow(QStringLiteral("cloudSortSize"), trKey(QStringLiteral("cloud_sort_size")), false);
    QWidget *icon = _topBar->sortIcon();
    FadeMenu::showWithCustomBody(FadeMenu::buildMenuShell(rows, 78), this,
                                 window()->mapFromGlobal(icon->mapToGlobal(QPoint(0, icon->height() + 4))));
}

void CloudLabelListPage::_openFilterMenu()
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 4);
    for (const QString &preset : labelSizePresets()) {
        auto *row = textButton(QString(), QStringLiteral("cloudFilter_") + preset);
        row->setFixedHeight(36);
        auto refresh = [this, row, preset] {
            row->setText(preset + (_state->sizeFilter().contains(preset) ? QStringLiteral("  ✓") : QString()));
        };
        refresh();
        connect(row, &QPushButton::clicked, this, [this, preset, refresh] {
            _state->toggleSizePreset(preset);
            refresh();
        });
        column->addWidget(row);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(std::min(420, rows->sizeHint().height()));
    QWidget *icon = _topBar->filterIcon();
    FadeMenu::showWithCustomBody(FadeMenu::buildMenuShell(scroll, 120), this,
                                 window()->mapFromGlobal(icon->mapToGlobal(QPoint(0, icon->height() + 4))));
}

void CloudLabelListPage::showEvent(QShowEvent *event)
{
    // The window's own events: every press reaches the page once, before the widget under it sees it.
    if (QWindow *handle = window()->windowHandle())
        handle->installEventFilter(this);
    QWidget::showEvent(event);
}

bool CloudLabelListPage::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == _body->viewport()) {
        if (type == QEvent::Resize)
            QMetaObject::invokeMethod(this, [this] { _fillTilesInView(); }, Qt::QueuedConnection);
        return false;
    }
    if (const QVariant index = watched->property("pathIndex"); index.isValid()) {
        if (type == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            _state->navigateToPathIndex(index.toInt());
            return true;
        }
        return false;
    }
    auto *crumbsView = qobject_cast<QWidget *>(watched);
    auto *crumbs = crumbsView ? qobject_cast<QScrollArea *>(crumbsView->parentWidget()) : nullptr;
    if (type == QEvent::Wheel && crumbs && crumbs->objectName() == QLatin1String("cloudPathCrumbs")) {
        // A vertical wheel scrolls the breadcrumb sideways.
        QScrollArea *scroll = crumbs;
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        QScrollBar *bar = scroll->horizontalScrollBar();
        bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()) / 2);
        return true;
    }
    if ((type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) && _tilePressed
        && !(static_cast<QMouseEvent *>(event)->buttons() & Qt::LeftButton)) {
        _tilePressed = false;
        if (std::exchange(_rebuildHeld, false))
            _scheduleRebuild();
        return false;
    }
    if (type != QEvent::MouseButtonPress || !isVisible())
        return false;
    auto *press = static_cast<QMouseEvent *>(event);
    const QPoint at = press->globalPosition().toPoint();
    QWidget *under = QApplication::widgetAt(at);
    if (!under || !_body->isVisible() || (_body != under && !_body->isAncestorOf(under)))
        return false;
    const QStringList regions = regionsAt(at);
    const bool onTile = regions.contains(QLatin1String(CloudRegion::folderTile))
                        || regions.contains(QLatin1String(CloudRegion::labelTile));
    if (press->button() == Qt::LeftButton)
        _tilePressed = onTile;
    if (isMouse(press))
        _onContentPress(press, regions, onTile);
    return false;
}

void CloudLabelListPage::_onContentPress(QMouseEvent *event, const QStringList &regions, bool onTile)
{
    const QPoint at = event->globalPosition().toPoint();
    if (event->buttons() & Qt::RightButton) {
        if (onTile)
            return;
        QList<FadeMenuItem> entries;
        for (const QString &value : _state->blankMenuValues())
            entries << FadeMenuItem{value, value == QLatin1String("paste")
                                               ? trKey(QStringLiteral("mycloud_paste"))
                                               : trKey(QStringLiteral("mycloud_new_folder"))};
        QPointer<CloudLabelListPage> self(this);
        FadeMenu::show(
            this, entries, window()->mapFromGlobal(at),
            [self](const std::optional<QString> &value) {
                if (self && value)
                    self->_state->blankMenuAction(*value);
            },
            FadeMenu::defaultItemHeight, 160);
        return;
    }
    if (!(event->buttons() & Qt::LeftButton))
        return;
    if (_state->editingFolderId() && !regions.contains(QLatin1String(CloudRegion::folderNameField))) {
        if (QWidget *focused = QApplication::focusWidget())
            focused->clearFocus();
    }
    if (regions.contains(QLatin1String(CloudRegion::folderTile))) {
        _state->clearLabelSelection();
    } else if (regions.contains(QLatin1String(CloudRegion::folderStrip))) {
        _startMarquee(true, event);
    } else if (regions.contains(QLatin1String(CloudRegion::labelTile))) {
        _state->clearFolderSelection();
    } else if (regions.contains(QLatin1String(CloudRegion::labelArea))) {
        _startMarquee(false, event);
    } else {
        _state->clearSelections();
    }
}

void CloudLabelListPage::_startMarquee(bool folders, QMouseEvent *event)
{
    _endMarquee();
    const QPoint at = event->globalPosition().toPoint();
    _state->clearSelections();
    _marquee = std::make_unique<Marquee>(*this, folders, at, event->pointingDevice());
}

void CloudLabelListPage::_endMarquee()
{
    if (_marquee) {
        // Out of the event route at once, deleted later: the filter may be running.
        qApp->removeEventFilter(_marquee.get());
        _marquee.release()->deleteLater();
    }
    delete _band;
}

void CloudLabelListPage::_updateMarquee(QPoint globalPos)
{
    if (!_marquee)
        return;
    _marquee->current = globalPos;
    const QRect band = QRect(_marquee->start, globalPos).normalized();
    if (!_band) {
        _band = new QWidget(this);
        _band->setObjectName(QStringLiteral("cloudMarqueeBand"));
        _band->setAttribute(Qt::WA_TransparentForMouseEvents);
        _band->setStyleSheet(QStringLiteral("background: rgba(6, 112, 232, 20); border: 1px solid #0670E8;"));
        _band->setAttribute(Qt::WA_StyledBackground);
    }
    _band->setGeometry(QRect(mapFromGlobal(band.topLeft()), band.size()));
    _band->setVisible(band.width() > 0 && band.height() > 0);
    _band->raise();
    QList<std::pair<QString, QRectF>> tiles;
    for (QWidget *tile : _body->findChildren<QWidget *>()) {
        const QString region = tile->property(CloudRegion::property).toString();
        const bool wanted = _marquee->folders ? region == QLatin1String(CloudRegion::folderTile)
                                              : region == QLatin1String(CloudRegion::labelTile);
        if (!wanted || !tile->isVisible())
            continue;
        const QString id = _marquee->folders ? static_cast<CloudFolderTile *>(tile)->entry().id
                                             : static_cast<CloudLabelFrame *>(tile)->labelId();
        tiles.append({id, QRectF(tile->mapToGlobal(QPoint(0, 0)), tile->size())});
    }
    const QStringList hit = CloudBrowserState::idsUnderBand(band, tiles);
    if (_marquee->folders)
        _state->setFolderSelectionFromBand(hit);
    else
        _state->setLabelSelectionFromBand(hit);
}

QScrollArea *CloudLabelListPage::body() const
{
    return _body;
}
