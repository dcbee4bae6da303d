#include "browser/recent_files_content.h"

#include "browser/label_file_size_text.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_chrome.h"
#include "browser/label_files_top_bar.h"
#include "browser/pull_to_refresh.h"
#include "browser/recent_file_rename_dialog.h"
#include "forms/fade_menu.h"
#include "forms/pixel_text.h"
#include "forms/tile_grid_layout.h"
#include "model/home_provider.h"
#include "platform/brand_palette.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "print/label_print_service.h"
#include "services/label_cloud_save_service.h"
#include "services/label_save_service.h"
#include "services/service_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr int contentMargin = 24;

// Whether an open label tab shows the file at `path`.
bool isLabelFileOpen(const QString &path)
{
    return homePageViewModelProvider().read()->labelTabShowingFile(path).has_value();
}

void toast(QWidget *over, const QString &key, const QVariantMap &arguments = {})
{
    Toast::showOver(over, trKey(key, arguments));
}

const Json *dataOf(const RecentLabelFile &file)
{
    return file.data ? &*file.data : nullptr;
}

} // namespace

RecentFilesContent::RecentFilesContent(RecentFilesActions actions, QWidget *parent)
    : QWidget(parent), _actions(std::move(actions))
{
    setObjectName(QStringLiteral("recentFilesContent"));
    LabelFilesTopBarFields fields;
    fields.searchHint = trKey(QStringLiteral("home_recent_search_hint"));
    fields.onRefresh = [this] { load(); };
    fields.onClear = [this] { _clear(); };
    fields.onGrid = [this] {
        _mode = ViewMode::Grid;
        _topBar->setGridMode(true);
        _rebuildTiles();
    };
    fields.onList = [this] {
        _mode = ViewMode::List;
        _topBar->setGridMode(false);
        _rebuildTiles();
    };
    fields.grid = true;
    _topBar = new LabelFilesTopBar(fields);
    connect(_topBar->searchEdit(), &QLineEdit::textChanged, this, [this] { _rebuildTiles(); });

    _spinner = new QProgressBar;
    _spinner->setObjectName(QStringLiteral("recentFilesSpinner"));
    _spinner->setRange(0, 0);
    _spinner->setTextVisible(false);
    _spinner->setFixedWidth(160);
    auto *spinnerPage = new QWidget;
    auto *spinnerCentre = new QVBoxLayout(spinnerPage);
    spinnerCentre->addWidget(_spinner, 0, Qt::AlignCenter);

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("recentFilesScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);

    // With files shown, pulling the list down reads it again.
    _pull = new PullToRefresh(_scroll, [this](std::function<void()> done) { load(std::move(done)); });
    _pull->setEnabled(false);

    _body = new QStackedWidget;
    _body->addWidget(spinnerPage);
    _body->addWidget(_scroll);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_topBar);
    column->addWidget(_body, 1);

    _help = new LabelFilesQaFloatButton(this);
    connect(_help, &QAbstractButton::clicked, this, [this] {
        if (_actions.onHelp)
            _actions.onHelp(this);
    });

    connect(&recentFilesRefreshProvider(), &ObservableBase::changed, this, [this] { load(); });
    load();
}

void RecentFilesContent::load(std::function<void()> done)
{
    _loading = true;
    _showState();
    LabelSaveService::listRecentFiles(this, [this, done = std::move(done)](const QList<RecentLabelFile> &files) {
        _files = files;
        _loading = false;
        _showState();
        if (done)
            done();
    });
}

void RecentFilesContent::_showState()
{
    _topBar->setVisible(!_loading);
    if (_loading) {
        _emptyMessage = nullptr;
        _body->setCurrentIndex(0);
        return;
    }
    _body->setCurrentIndex(1);
    _pull->setEnabled(!_files.isEmpty());
    _rebuildTiles();
}

QList<RecentLabelFile> RecentFilesContent::filteredFiles() const
{
    const QString query = _topBar->searchEdit()->text().trimmed().toLower();
    if (query.isEmpty())
        return _files;
    QList<RecentLabelFile> matching;
    for (const RecentLabelFile &file : _files) {
        if (file.title.toLower().contains(query) || labelFileSizeText(dataOf(file)).toLower().contains(query))
            matching.append(file);
    }
    return matching;
}

QList<LabelFileTile *> RecentFilesContent::tiles() const
{
    QWidget *content = _scroll->widget();
    return content ? content->findChildren<LabelFileTile *>() : QList<LabelFileTile *>();
}

void RecentFilesContent::_rebuildTiles()
{
    if (_loading)
        return;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("recentFilesTiles"));
    _emptyMessage = nullptr;
    const QList<RecentLabelFile> shown = filteredFiles();
    if (shown.isEmpty()) {
        auto *column = new QVBoxLayout(content);
        column->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
        column->setSpacing(12);
        // With files that the search hides, the empty view sits 80 px under the top of a scrolling list.
        if (_files.isEmpty())
            column->addStretch(1);
        else
            column->addSpacing(80);
        column->addWidget(new LabelFilesNotagsEmpty, 0, Qt::AlignHCenter);
        _emptyMessage = pixelText(trKey(QStringLiteral("home_recent_empty")), 14, QColor(brand::textSecondary));
        _emptyMessage->setObjectName(QStringLiteral("recentFilesEmptyMessage"));
        column->addWidget(_emptyMessage, 0, Qt::AlignHCenter);
        column->addStretch(_files.isEmpty() ? 1 : 2);
    } else if (_mode == ViewMode::Grid) {
        auto *grid = TileGridLayout::forLabelTiles(content);
        grid->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
        for (const RecentLabelFile &file : shown)
            grid->addWidget(_tileFor(file));
    } else {
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
        rows->setSpacing(12);
        for (const RecentLabelFile &file : shown)
            rows->addWidget(_tileFor(file));
        rows->addStretch(1);
    }
    // The old tiles go with their container; a menu or dialog opened from one checks that it still lives.
    _scroll->setWidget(content);
}

QWidget *RecentFilesContent::_tileFor(const RecentLabelFile &file)
{
    const QString size = labelFileSizeText(dataOf(file));
    LabelFileTileFields fields{file.title,
                               file.data,
                               recentFileSourceLabel(file.sources, file.cloudId),
                               size.isEmpty() ? std::nullopt : std::optional<QString>(size),
                               [this, file] {
                                   if (_actions.onOpen)
                                       _actions.onOpen(file.filePath, file.cloudId, file.cloudVersion);
                               },
                               [this, file](QWidget *icon) {
                                   const QPoint below = icon->mapTo(window(), QPoint(0, 0)) + QPoint(0, 24);
                                   _showFileMenuAt(icon, file, below);
                               }};
    LabelFileTile *tile = nullptr;
    if (_mode == ViewMode::Grid)
        tile = new LabelFileGridCard(std::move(fields));
    else
        tile = new LabelFileListRow(std::move(fields));
    connect(tile, &QWidget::customContextMenuRequested, this,
            [this, tile, file](const QPoint &at) { _showFileMenuAt(tile, file, tile->mapTo(window(), at)); });
    return tile;
}

void RecentFilesContent::_showFileMenuAt(QWidget *context, const RecentLabelFile &file, QPoint windowPosition)
{
    const QList<FadeMenuItem> items{
        {QStringLiteral("open"), trKey(QStringLiteral("home_recent_menu_open"))},
        {QStringLiteral("rename"), trKey(QStringLiteral("home_recent_menu_rename"))},
        {QStringLiteral("print"), trKey(QStringLiteral("home_recent_menu_print_now"))},
        {QStringLiteral("delete"), trKey(QStringLiteral("home_recent_menu_delete_record")), true},
    };
    const QPointer<QWidget> origin = context;
    const QPointer<RecentFilesContent> self = this;
    FadeMenu::show(this, items, windowPosition, [self, origin, file](const std::optional<QString> &value) {
        // A choice counts only while the view and the tile it came from are still shown.
        if (!value || !self || !origin)
            return;
        self->_handleMenuAction(origin, *value, file);
    });
}

void RecentFilesContent::_handleMenuAction(QWidget *context, const QString &value, const RecentLabelFile &file)
{
    if (value == QLatin1String("open")) {
        if (_actions.onOpen)
            _actions.onOpen(file.filePath, file.cloudId, file.cloudVersion);
    } else if (value == QLatin1String("rename")) {
        _rename(file);
    } else if (value == QLatin1String("print")) {
        _print(context, file);
    } else if (value == QLatin1String("delete")) {
        _deleteOne(file);
    }
}

void RecentFilesContent::_rename(const RecentLabelFile &file)
{
    const QPointer<RecentFilesContent> self = this;
    RecentFileRenameDialog::show(this, file.title, [self, file](const std::optional<QString> &newTitle) {
        if (!self || !newTitle || *newTitle == file.title)
            return;
        // Tested after the dialog: the tab may have been opened meanwhile.
        if (isLabelFileOpen(file.filePath)) {
            toast(self, QStringLiteral("rename_file_open_hint"));
            return;
        }
        // The storage keeps the name inside the label folder and never replaces another file.
        if (!LabelSaveService::renameFile(file.filePath, *newTitle)) {
            toast(self, QStringLiteral("rename_failed"));
            return;
        }
        self->load();
        toast(self, QStringLiteral("rename_success"));
    });
}

void RecentFilesContent::_print(QWidget *context, const RecentLabelFile &file)
{
    const QPointer<QWidget> origin = context;
    const QPointer<RecentFilesContent> self = this;
    const auto preview = [self, origin, file](std::optional<Json> data) {
        if (!self || !origin)
            return;
        if (!data) {
            toast(self, QStringLiteral("print_failed"));
            return;
        }
        // The file's own map, without the view keys of an editor.
        LabelPrintService::openPrintPreview(
            self, *data, file.title,
            [self](std::optional<QString> failure) {
                if (failure && self)
                    toast(self, QStringLiteral("print_failed"));
            },
            self->_actions.printing);
    };
    if (file.data)
        preview(file.data);
    else
        _loadLabelDataForRecent(file, preview);
}

void RecentFilesContent::_loadLabelDataForRecent(const RecentLabelFile &file,
                                                 std::function<void(std::optional<Json>)> done)
{
    const QString path = file.filePath.trimmed();
    if (!isCloudLabelPath(path)) {
        std::optional<OpenedLabelFile> opened = LabelSaveService::openByPath(path);
        done(opened ? std::optional<Json>(std::move(opened->data)) : std::nullopt);
        return;
    }
    const QString id = recentEntryCloudId(path, file.cloudId);
    if (id.isEmpty()) {
        done(std::nullopt);
        return;
    }
    LabelCloudSaveService::getInfo(id, this, [done](const ServiceResult<Json> &info) {
        done(info.succeeded() && info.value ? LabelCloudSaveService::payloadOf(*info.value) : std::nullopt);
    });
}

void RecentFilesContent::_deleteOne(const RecentLabelFile &file)
{
    if (isLabelFileOpen(file.filePath)) {
        toast(this, QStringLiteral("rename_file_open_hint"));
        return;
    }
    const QPointer<RecentFilesContent> self = this;
    showLabelFilesConfirmDialog(
        this, trKey(QStringLiteral("home_recent_menu_delete_record")),
        trKey(QStringLiteral("home_recent_delete_confirm")), [self, file](bool yes) {
            if (!yes || !self)
                return;
            LabelSaveService::deleteFile(file.filePath, file.cloudId, self, [self](bool deleted) {
                // The local file may be gone even when its cloud label stayed: the list is read again.
                self->load();
                if (deleted)
                    cloudFilesRefreshProvider().trigger();
                toast(self, deleted ? QStringLiteral("delete_success") : QStringLiteral("delete_failed"));
            });
        });
}

void RecentFilesContent::_clear()
{
    if (_files.isEmpty())
        return;
    for (const RecentLabelFile &file : std::as_const(_files)) {
        if (isLabelFileOpen(file.filePath)) {
            toast(this, QStringLiteral("rename_file_open_hint"));
            return;
        }
    }
    const QPointer<RecentFilesContent> self = this;
    showLabelFilesConfirmDialog(this, trKey(QStringLiteral("home_recent_menu_delete_record")),
                                trKey(QStringLiteral("home_recent_delete_all_confirm")), [self](bool yes) {
                                    // Every file of the list, also those the search hides.
                                    if (yes && self)
                                        self->_deleteInTurn(self->_files, 0, 0);
                                });
}

void RecentFilesContent::_deleteInTurn(QList<RecentLabelFile> files, int tried, int deleted)
{
    while (!files.isEmpty() && isLabelFileOpen(files.first().filePath))
        files.removeFirst();
    if (!files.isEmpty()) {
        const RecentLabelFile file = files.takeFirst();
        const QPointer<RecentFilesContent> self = this;
        LabelSaveService::deleteFile(file.filePath, file.cloudId, this, [self, files, tried, deleted](bool done) {
            self->_deleteInTurn(files, tried + 1, deleted + (done ? 1 : 0));
        });
        return;
    }
    load();
    if (deleted > 0)
        cloudFilesRefreshProvider().trigger();
    if (tried == 0)
        toast(this, QStringLiteral("rename_file_open_hint"));
    else if (deleted == tried)
        toast(this, QStringLiteral("delete_success"));
    else if (deleted == 0)
        toast(this, QStringLiteral("delete_failed"));
    else
        toast(this, QStringLiteral("delete_partial_failed"), {{QStringLiteral("n"), tried - deleted}});
}
