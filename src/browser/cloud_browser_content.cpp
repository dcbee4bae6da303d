/*
 * Builds the widgets of the cloud folder view from the listing's filtered labels and folders.
 * build picks one of four layouts; where labels are shown, the label area holds the folder strip,
 * the label places and a progress bar or a load-more button, and each place gets its tile from
 * _buildLabelTile. Taps, menus and drags lead back to _state, _menus and _drag through callbacks
 * that capture this object, so it must outlive the widgets it built.
 */
#include "browser/cloud_browser_content.h"

#include "browser/cloud_browser_menus.h"
#include "browser/cloud_browser_state.h"
#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_drag.h"
#include "browser/cloud_label_frame.h"
#include "browser/cloud_text_button.h"
#include "browser/label_file_size_text.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_chrome.h"
#include "forms/tile_grid_layout.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"
#include "services/service_texts.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int sideInset = 24;

} // namespace

CloudBrowserContent::CloudBrowserContent(QWidget *page, CloudBrowserState &state, CloudBrowserMenus &menus,
                                         DragLabel drag)
    : _page(page), _state(state), _menus(menus), _drag(std::move(drag))
{
}

// Returns a widget without a parent, which the caller must take over. The unfiltered lists are
// asked as well as the filtered ones, to tell a folder without labels from a filter that hides
// them.
QWidget *CloudBrowserContent::build(int width)
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("cloudBrowserContent"));
    auto *rows = new QVBoxLayout(content);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const CloudBrowserListing &listing = _state.listing();
    const QList<CloudLabelItem> labels = listing.filteredLabels();
    const QList<LocalFolderEntry> folders = listing.filteredFolders();
    // No labels after a failed load says nothing of the folder: never "no labels here".
    const QString noLabels =
        listing.lastLoadFailed() ? QStringLiteral("cloud_labels_not_loaded") : QStringLiteral("cloud_empty_labels");
    // With 12 labels of which 3 pass the filter, this branch runs; with 12 and none passing, the
    // next one does, and shows a different text from that of a folder without labels.
    if (!listing.labels().isEmpty() && !labels.isEmpty()) {
        rows->addWidget(_buildLabels(labels, folders, width));
    } else if (!listing.labels().isEmpty()) {
        if (!folders.isEmpty())
            rows->addWidget(_buildFolderStrip(folders, width));
        rows->addSpacing(80);
        rows->addWidget(_buildEmpty(QStringLiteral("home_recent_empty")));
    } else if (!listing.folders().isEmpty()) {
        // The folders exist, but the filter may hide them all; then the strip is left out and just
        // the text remains.
        if (!folders.isEmpty())
            rows->addWidget(_buildFolderStrip(folders, width));
        rows->addSpacing(24);
        rows->addWidget(_buildEmpty(noLabels));
    } else {
        // Together with the stretch added after the branches, this one centres the text
        // vertically.
        rows->addStretch(1);
        rows->addWidget(_buildEmpty(noLabels));
    }
    rows->addStretch(1);
    return content;
}

QWidget *CloudBrowserContent::_buildFolderStrip(const QList<LocalFolderEntry> &folders, int width)
{
    auto *strip = new QWidget;
    strip->setObjectName(QStringLiteral("cloudFolderStrip"));
    strip->setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::folderStrip));
    auto *grid = new QGridLayout(strip);
    grid->setContentsMargins(sideInset, sideInset, sideInset, 18);
    grid->setHorizontalSpacing(28);
    grid->setVerticalSpacing(16);
    grid->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    const int available = width - 2 * sideInset;
    // A row of n tiles has n - 1 gaps, so one gap is added to the available width before dividing.
    // If tileWidth were 100, a width of 500 would leave 452, and 480 / 128 gives 3 columns. A
    // strip narrower than one tile still gets one column, which also keeps the divisions below
    // from dividing by zero.
    const int columns = std::max(1, (available + 28) / (CloudFolderTile::tileWidth + 28));
    for (int i = 0; i < folders.size(); ++i) {
        auto *tile = new CloudFolderTile(_state, folders.at(i));
        QObject::connect(tile, &CloudFolderTile::menuRequested, _page,
                         [this](const LocalFolderEntry &entry, QPoint at) { _menus.showFolderMenu(entry, at); });
        // Fills row by row: with 3 columns, index 4 lands in row 1, column 1.
        grid->addWidget(tile, i / columns, i % columns);
    }
    return strip;
}

QWidget *CloudBrowserContent::_buildLabels(const QList<CloudLabelItem> &labels, const QList<LocalFolderEntry> &folders,
                                           int width)
{
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("cloudLabelArea"));
    area->setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::labelArea));
    auto *column = new QVBoxLayout(area);
    column->setContentsMargins(0, 0, 0, sideInset);
    if (!folders.isEmpty())
        column->addWidget(_buildFolderStrip(folders, width));
    column->addWidget(_buildLabelPlaces(labels));
    // While a load runs the bar takes the place of the button, so loadMore cannot be clicked a
    // second time.
    if (_state.listing().loading()) {
        auto *more = new QProgressBar;
        // A range of 0 to 0 makes Qt draw a busy bar without a percentage.
        more->setRange(0, 0);
        more->setFixedSize(48, 6);
        column->addWidget(more, 0, Qt::AlignCenter);
    } else if (_state.listing().canLoadMore()) {
        auto *more = cloudTextButton(trKey(QStringLiteral("load_more")), QStringLiteral("cloudLoadMore"));
        QObject::connect(more, &QPushButton::clicked, _page, [this] { _state.listing().loadMore(); });
        column->addWidget(more, 0, Qt::AlignCenter);
    }
    return area;
}

QWidget *CloudBrowserContent::_buildLabelPlaces(const QList<CloudLabelItem> &labels)
{
    auto *tileBox = new QWidget;
    QLayout *tiles = _gridMode ? static_cast<QLayout *>(TileGridLayout::forLabelTiles(tileBox))
                               : static_cast<QLayout *>(new QVBoxLayout(tileBox));
    tiles->setContentsMargins(sideInset, sideInset, sideInset, 0);
    tiles->setSpacing(TileGridLayout::LabelTiles::spacing);
    // A list row's place asks for the row's size before the row is made.
    QSize emptySize;
    // One sample row is made just to be measured, and its size plus 2 pixels each way serves for
    // every place. In grid mode emptySize stays the invalid default QSize.
    if (!_gridMode && !labels.isEmpty()) {
        LabelFileTileFields sample;
        sample.title = labels.first().displayTitle();
        sample.sizeText = QStringLiteral("40x30mm");
        emptySize = LabelFileListRow(sample).sizeHint() + QSize(2, 2);
    }
    for (const CloudLabelItem &item : labels) {
        // The builder captures its own copy of the item, so the frame may call it after the labels
        // list is gone.
        auto *frame = new CloudLabelFrame(
            item.id, [this, item]() -> QWidget * { return _buildLabelTile(item); }, emptySize);
        frame->setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::labelTile));
        frame->setSelected(_state.selectedLabelIds().contains(item.id));
        // Labels waiting in a cut are drawn at 40 % opacity; copied ones look as usual.
        if (_state.clipboard().held() && _state.clipboard().held()->cutsLabel(item.id)) {
            auto *dim = new QGraphicsOpacityEffect(frame);
            dim->setOpacity(0.4);
            frame->setGraphicsEffect(dim);
        }
        tiles->addWidget(frame);
    }
    return tileBox;
}

QWidget *CloudBrowserContent::_buildLabelTile(const CloudLabelItem &item)
{
    LabelFileTileFields fields;
    fields.title = item.displayTitle();
    // Two levels of optional: the outer is empty when nothing is cached for this id, the inner
    // when the cached entry has no payload. Without both, the tile keeps its default data and size
    // text.
    const std::optional<std::optional<Json>> payload = _state.listing().cachedPayload(item.id);
    if (payload && *payload) {
        fields.labelData = **payload;
        const QString size = labelFileSizeText(&**payload);
        if (!size.isEmpty())
            fields.sizeText = size;
    }
    fields.sourceText = recentFileSourceLabel(item.sources, item.id);
    // Shift is read at the moment of the tap, not when the tile is built.
    fields.onTap = [this, item] {
        _state.selection().labelPrimaryTap(item, QGuiApplication::keyboardModifiers() & Qt::ShiftModifier);
    };
    // The menu opens 24 pixels below the icon's top edge, in global coordinates.
    fields.onMore = [this, item](QWidget *icon) { _menus.showLabelMenu(item, icon->mapToGlobal(QPoint(0, 24))); };
    LabelFileTile *tile = _gridMode ? static_cast<LabelFileTile *>(new LabelFileGridCard(fields))
                                    : static_cast<LabelFileTile *>(new LabelFileListRow(fields));
    QObject::connect(tile, &QWidget::customContextMenuRequested, _page,
                     [this, item, tile](QPoint at) { _menus.showLabelMenu(item, tile->mapToGlobal(at)); });
    // The tile has no parent yet, so the frame is looked up when the drag starts. The cast
    // requires the tile to be a direct child of its CloudLabelFrame; a widget put between them
    // would break it.
    new CloudLabelDragSource(tile, [this, tile, item, fields](QPoint grab) {
        _drag(static_cast<CloudLabelFrame *>(tile->parentWidget()), tile, item, fields, grab);
    });
    return tile;
}

// Takes a translation key, not finished text, so callers choose the wording by key alone.
QWidget *CloudBrowserContent::_buildEmpty(const QString &key)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("cloudEmptyView"));
    auto *column = new QVBoxLayout(box);
    column->addWidget(new LabelFilesNotagsEmpty, 0, Qt::AlignHCenter);
    auto *text = new QLabel(trKey(key));
    text->setObjectName(QStringLiteral("cloudEmptyText"));
    text->setStyleSheet(QStringLiteral("font-size: 14px; color: %1;").arg(brand::css(brand::textSecondary)));
    column->addWidget(text, 0, Qt::AlignHCenter);
    return box;
}
