/*
 * Shows the recent label files as a searchable grid or list and lets the user open, rename, print
 * and delete them. load() asks the storage service for the list, and each update replaces the
 * stored files, then refreshes the progress line, the failure text and the tiles. Searching and
 * switching the view rebuild the tiles from the stored files without a new load. Menus, dialogs
 * and service answers can come back after the view or a tile is gone, so their callbacks hold
 * guarded pointers. Renaming and deleting end in another load() instead of editing the stored
 * list.
 */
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
#include "platform/focus_frame.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "print/label_print_service.h"
#include "services/cloud_auth_storage.h"
#include "services/label_cloud_save_service.h"
#include "services/label_save_service.h"
#include "services/service_texts.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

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

// Points into `file` itself, so the result is valid only while that entry lives unchanged; null
// when the entry carries no label data.
const Json *dataOf(const RecentLabelFile &file)
{
    return file.data ? &*file.data : nullptr;
}

// The cloud label that deleting a recent entry deletes with its file: none while another file stands for it (the
// entry holds another version of it).
std::optional<QString> deletedCloudLabel(const RecentLabelFile &file)
{
    return file.cloudLabelElsewhere ? std::nullopt : file.cloudId;
}

// The question before an entry is deleted, saying what goes: the file, its cloud label, or both.
QString deleteQuestion(const RecentLabelFile &file)
{
    const std::optional<QString> cloudLabel = deletedCloudLabel(file);
    // An id that is present but empty counts as no cloud label.
    const bool cloudLabelGoes = cloudLabel && !cloudLabel->isEmpty();
    // Tested first: such an entry has no file on this computer, so the questions about a local
    // file do not fit it, whatever its cloud id says.
    if (isCloudLabelPath(file.filePath.trimmed()))
        return trKey(QStringLiteral("home_recent_delete_confirm_cloud_only"));
    if (cloudLabelGoes)
        return trKey(QStringLiteral("home_recent_delete_confirm_with_cloud"));
    // Reached with an id only when another file stands for the cloud label: the local file goes
    // and the label stays.
    if (file.cloudId && !file.cloudId->isEmpty())
        return trKey(QStringLiteral("home_recent_delete_confirm_cloud_kept"));
    return trKey(QStringLiteral("home_recent_delete_confirm"));
}

// The question before every entry is deleted, with how many of what go: the files on this computer, the cloud labels
// of theirs that go with them, and the labels that exist only in the cloud, which are kept nowhere else.
QString deleteAllQuestion(const QList<RecentLabelFile> &files)
{
    int localFiles = 0;
    int theirCloudLabels = 0;
    int cloudOnly = 0;
    for (const RecentLabelFile &file : files) {
        // Counted apart from the linked labels. Three local files, one with its own cloud label
        // and one whose label another file stands for, plus two cloud entries give files 3, linked
        // 1, cloudOnly 2.
        if (isCloudLabelPath(file.filePath)) {
            ++cloudOnly;
            continue;
        }
        ++localFiles;
        const std::optional<QString> cloudLabel = deletedCloudLabel(file);
        if (cloudLabel && !cloudLabel->isEmpty())
            ++theirCloudLabels;
    }
    QString question = trKey(QStringLiteral("home_recent_delete_all_counts"),
                             {{QStringLiteral("files"), localFiles},
                              {QStringLiteral("linked"), theirCloudLabels},
                              {QStringLiteral("cloudOnly"), cloudOnly}});
    if (cloudOnly > 0)
        question += QLatin1Char('\n')
                    + trKey(QStringLiteral("home_recent_delete_all_cloud_only_warning"),
                            {{QStringLiteral("cloudOnly"), cloudOnly}});
    return question;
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
    // Another view mode draws other tiles.
    fields.onGrid = [this] {
        _mode = ViewMode::Grid;
        _topBar->setGridMode(true);
        // Forgets the old tiles before rebuilding. Otherwise _rebuildTiles() would find them by
        // their unchanged entries and put cards of the old mode into the new layout.
        _shownTiles.clear();
        _rebuildTiles();
    };
    fields.onList = [this] {
        _mode = ViewMode::List;
        _topBar->setGridMode(false);
        _shownTiles.clear();
        _rebuildTiles();
    };
    fields.grid = true;
    _topBar = new LabelFilesTopBar(fields);
    // Typing filters the files already held; the service is not asked again.
    connect(_topBar->searchEdit(), &QLineEdit::textChanged, this, [this] { _rebuildTiles(); });

    // A thin line under the top bar while the cloud labels arrive; the files already known stay usable.
    _progressBar = new QProgressBar;
    _progressBar->setObjectName(QStringLiteral("recentFilesProgressBar"));
    _progressBar->setTextVisible(false);
    _progressBar->setFixedHeight(3);
    _progressText = pixelText(QString(), 12, QColor(brand::textSecondary));
    _progressText->setObjectName(QStringLiteral("recentFilesProgressText"));
    _progressLine = new QWidget;
    _progressLine->setObjectName(QStringLiteral("recentFilesProgress"));
    auto *progressColumn = new QVBoxLayout(_progressLine);
    progressColumn->setContentsMargins(contentMargin, 0, contentMargin, 0);
    progressColumn->setSpacing(2);
    progressColumn->addWidget(_progressBar);
    progressColumn->addWidget(_progressText);

    // Said beside the local files when the cloud's part of the list failed or could not be read whole.
    _cloudFailure = pixelText(QString(), 12, QColor(brand::alertRed));
    _cloudFailure->setObjectName(QStringLiteral("recentFilesCloudFailure"));
    _cloudFailure->setWordWrap(true);
    _cloudFailure->setContentsMargins(contentMargin, 4, contentMargin, 0);
    _cloudFailure->hide();

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("recentFilesScroll"));
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->viewport()->setAutoFillBackground(false);
    // Tab stops on the list to scroll it by keys: it shows that it has the keyboard.
    showFocusRingOf(*_scroll, 6);

    // With files shown, pulling the list down reads it again.
    _pull = new PullToRefresh(_scroll, [this](std::function<void()> done) { load(std::move(done)); });
    // Off until _showState() finds files in the list.
    _pull->setEnabled(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_topBar);
    column->addWidget(_progressLine);
    column->addWidget(_cloudFailure);
    column->addWidget(_scroll, 1);

    // A child of the view but not part of the column, so it takes no room from the list.
    _help = new LabelFilesQaFloatButton(this);
    connect(_help, &QAbstractButton::clicked, this, [this] {
        if (_actions.onHelp)
            _actions.onHelp(this);
    });

    connect(&recentFilesRefreshProvider(), &ObservableBase::changed, this, [this] { load(); });
    // A login or a logout changes the cloud labels; a stored login coming back is waited for by a load that started
    // while it was restored.
    connect(&CloudAuthStorage::tokenChanges(), &ObservableBase::changed, this, [this] {
        // Once that load has finished, _loading is false and the next token change starts a load
        // again.
        if (!(_loading && _loadWaitsForLogin))
            load();
    });
    // Comes last because the updates write to the widgets and flags set up above.
    load();
}

// Starts a new reading of the list and makes it the one that counts; earlier loads are not
// stopped, but their updates no longer reach the view. `done` runs when this load has finished,
// and may be empty.
void RecentFilesContent::load(std::function<void()> done)
{
    const int load = ++_loadsStarted;
    _loadWaitsForLogin = CloudAuthStorage::restoring();
    LabelSaveService::listRecentFiles(
        this,
        [this, load, done = std::move(done)](const RecentFilesUpdate &update) {
            // If load 4 starts while load 3 is still running, the updates of load 3 no longer
            // match the counter and are dropped, so an older list cannot overwrite a newer one.
            if (load == _loadsStarted) {
                _files = update.files;
                _loading = !update.finished;
                _showProgress(update);
                _cloudFailure->setText(update.cloudFailure.value_or(QString()));
                _cloudFailure->setVisible(update.cloudFailure.has_value());
                _showState();
            }
            // Outside the check above on purpose: a load that was overtaken must still report its
            // end, or the pull gesture that started it would keep spinning and accept no further
            // pull.
            if (update.finished && done)
                done();
        },
        _files);
}

// A total of 0 gives the range 0 to 0, which Qt shows as a busy bar, and a text without counts.
// With 7 of 20 labels read the bar stands at 7 in a range of 0 to 20.
void RecentFilesContent::_showProgress(const RecentFilesUpdate &update)
{
    _progressLine->setVisible(!update.finished);
    // Until the service has listed its labels the line only says that it works.
    _progressBar->setRange(0, update.cloudTotal);
    // Set after the range, because QProgressBar ignores a value outside it: with an old range of 0
    // to 5, a 7 would be lost.
    _progressBar->setValue(update.cloudRead);
    _progressText->setText(update.cloudTotal == 0 ? trKey(QStringLiteral("home_recent_cloud_loading"))
                                                  : trKey(QStringLiteral("home_recent_cloud_progress"),
                                                          {{QStringLiteral("read"), update.cloudRead},
                                                           {QStringLiteral("total"), update.cloudTotal}}));
}

void RecentFilesContent::_showState()
{
    // Depends on the whole list and not on the search, so a search without a match can still be
    // pulled to refresh.
    _pull->setEnabled(!_files.isEmpty());
    _rebuildTiles();
}

// Keeps the order of the stored list. The query is compared without regard to case or outer
// spaces: " BOX " finds an entry whose title or size text contains "box".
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
    // There is no content widget before the first _rebuildTiles().
    return content ? content->findChildren<LabelFileTile *>() : QList<LabelFileTile *>();
}

// Builds a new container for the files that pass the search and swaps it in at the end. Tiles of
// unchanged entries are moved over, the others are made anew. A tile that the search hides is not
// kept, so it is made again when its entry comes back.
void RecentFilesContent::_rebuildTiles()
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("recentFilesTiles"));
    // The old label goes with the old container, so the pointer must not outlive it.
    _emptyMessage = nullptr;
    const QList<RecentLabelFile> shown = filteredFiles();
    // The tiles of entries that did not change stay as they are (with their thumbnails, and the menu a user may
    // have open on one) while the cloud labels arrive.
    QList<std::pair<RecentLabelFile, QPointer<LabelFileTile>>> kept = std::exchange(_shownTiles, {});
    // The remembered tiles were taken out of _shownTiles just before, and this fills it again with
    // what is shown now. A remembered tile that has been destroyed meanwhile has a null pointer
    // and is skipped.
    const auto tileFor = [&](const RecentLabelFile &file) {
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&](const auto &entry) { return entry.second && entry.first == file; });
        LabelFileTile *tile = same != kept.end() ? same->second.data() : _tileFor(file);
        // Each old tile is used once. With two equal entries, the second finds the second old tile
        // or gets a new one; without the removal both would claim the same widget.
        if (same != kept.end())
            kept.erase(same);
        _shownTiles.append({file, tile});
        return tile;
    };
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
        // Without files, the equal stretches above and below centre the message; with hidden
        // files, the rest of the height goes below it.
        column->addStretch(_files.isEmpty() ? 1 : 2);
    } else if (_mode == ViewMode::Grid) {
        auto *grid = TileGridLayout::forLabelTiles(content);
        grid->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
        for (const RecentLabelFile &file : shown)
            grid->addWidget(tileFor(file));
    } else {
        auto *rows = new QVBoxLayout(content);
        rows->setContentsMargins(contentMargin, contentMargin, contentMargin, contentMargin);
        rows->setSpacing(12);
        for (const RecentLabelFile &file : shown)
            rows->addWidget(tileFor(file));
        // Takes the spare height, so that a few rows stay together at the top.
        rows->addStretch(1);
    }
    // The other old tiles go with their container; a menu or dialog opened from one checks that it still lives.
    _scroll->setWidget(content);
}

// Makes a tile for the current view mode. Its callbacks hold their own copy of the entry, since
// the stored list is replaced by each update while a tile may live on.
LabelFileTile *RecentFilesContent::_tileFor(const RecentLabelFile &file)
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
                                   // The menu takes a position in the window: an icon at (300,
                                   // 200) opens it at (300, 224).
                                   const QPoint below = icon->mapTo(window(), QPoint(0, 0)) + QPoint(0, 24);
                                   _showFileMenuAt(icon, file, below);
                               }};
    LabelFileTile *tile = nullptr;
    if (_mode == ViewMode::Grid)
        tile = new LabelFileGridCard(std::move(fields));
    else
        tile = new LabelFileListRow(std::move(fields));
    // The signal gives a point inside the tile: (10, 5) in a tile at (24, 100) becomes (34, 105)
    // in the window.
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
    // A rebuild can destroy the tile while its menu is open, so the callback must not hold plain
    // pointers.
    const QPointer<QWidget> origin = context;
    const QPointer<RecentFilesContent> self = this;
    FadeMenu::show(this, items, windowPosition, [self, origin, file](const std::optional<QString> &value) {
        // A choice counts only while the view and the tile it came from are still shown.
        if (!value || !self || !origin)
            return;
        self->_handleMenuAction(origin, *value, file);
    });
}

// The values are the ids given to the menu items in _showFileMenuAt() and must be changed in both
// places; an unknown one does nothing. `context` matters only for printing, which checks later
// that the tile still exists.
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
        // The dialog returns trimmed text, so adding a space after an unchanged title also ends
        // here, without a rename or a message.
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
        // The new name reaches the tiles through a fresh load; the stored entry is not edited
        // here.
        self->load();
        toast(self, QStringLiteral("rename_success"));
    });
}

// Gets the label data and then opens the print preview. Data held by the entry is used directly;
// otherwise it is read from the file or fetched from the cloud, and the same callback receives it.
void RecentFilesContent::_print(QWidget *context, const RecentLabelFile &file)
{
    const QPointer<QWidget> origin = context;
    const QPointer<RecentFilesContent> self = this;
    const auto preview = [self, origin, file](std::optional<Json> data) {
        // Cloud data can arrive late. If the view or the tile is gone by then, neither a preview
        // nor an error is shown.
        if (!self || !origin)
            return;
        if (!data) {
            toast(self, QStringLiteral("print_failed"));
            return;
        }
        // The file's own map, without the view keys of an editor.
        LabelPrintService::openPrintPreview(
            self, *data, file.title,
            [self](std::optional<LabelFailureMessage> failure) {
                // The view is tested again, because this report can come after the check above has
                // long passed.
                if (failure && self)
                    Toast::showOver(self, failure->toast);
            },
            self->_actions.printing);
    };
    if (file.data)
        preview(file.data);
    else
        _loadLabelDataForRecent(file, preview);
}

// Hands the label data to `done`, or none when it cannot be had. For a local file `done` runs
// before this method returns; for a cloud entry with an id it is left to the service's callback,
// so a caller must not count on either order.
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
    // Without an id there is nothing to ask the service for; _print() then shows its failure
    // message.
    if (id.isEmpty()) {
        done(std::nullopt);
        return;
    }
    LabelCloudSaveService::getInfo(id, this, [done](const ServiceResult<Json> &info) {
        // Both tests are needed: the value is dereferenced, so success without a value must also
        // end as none.
        done(info.succeeded() && info.value ? LabelCloudSaveService::payloadOf(*info.value) : std::nullopt);
    });
}

// Asks first, then deletes the file and, where it goes too, its cloud label. An entry open in a
// tab is refused before the question appears.
void RecentFilesContent::_deleteOne(const RecentLabelFile &file)
{
    if (isLabelFileOpen(file.filePath)) {
        toast(this, QStringLiteral("rename_file_open_hint"));
        return;
    }
    const QPointer<RecentFilesContent> self = this;
    showLabelFilesConfirmDialog(
        this, trKey(QStringLiteral("home_recent_menu_delete_record")), deleteQuestion(file), [self, file](bool yes) {
            if (!yes || !self)
                return;
            // An entry whose cloud label another file stands for passes no label here, so what is
            // deleted agrees with what deleteQuestion() announced.
            LabelSaveService::deleteFile(file.filePath, deletedCloudLabel(file), self, [self](bool deleted) {
                // The local file may be gone even when its cloud label stayed: the list is read again.
                self->load();
                // Triggered only after a full success, while the list of this view is read again
                // in either case.
                if (deleted)
                    cloudFilesRefreshProvider().trigger();
                toast(self, deleted ? QStringLiteral("delete_success") : QStringLiteral("delete_failed"));
            });
        });
}

// Deletes the whole list after one question. A single open file stops it before the question, so
// the user can close the tab and start again.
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
                                deleteAllQuestion(_files), [self](bool yes) {
                                    // Every file of the list, also those the search hides.
                                    if (yes && self)
                                        self->_deleteInTurn(self->_files, 0, 0);
                                });
}

// Deletes the first file that is not open and calls itself with the rest when the service has
// answered, so one deletion ends before the next begins. `tried` and `deleted` carry the counts
// along; with no file left, the last call reloads the list and reports the result.
void RecentFilesContent::_deleteInTurn(QList<RecentLabelFile> files, int tried, int deleted)
{
    // Tested again at each step, since a tab may be opened while earlier files are being deleted.
    // Skipped files do not count as tried.
    while (!files.isEmpty() && isLabelFileOpen(files.first().filePath))
        files.removeFirst();
    if (!files.isEmpty()) {
        // Taken out before the callback copies the list, so the next step starts with the
        // following file and the chain comes to an end.
        const RecentLabelFile file = files.takeFirst();
        const QPointer<RecentFilesContent> self = this;
        LabelSaveService::deleteFile(file.filePath, deletedCloudLabel(file), this,
                                     [self, files, tried, deleted](bool done) {
                                         self->_deleteInTurn(files, tried + 1, deleted + (done ? 1 : 0));
                                     });
        return;
    }
    // One load after the last file instead of one for each.
    load();
    if (deleted > 0)
        cloudFilesRefreshProvider().trigger();
    // Zero tried means that the files left were all open. This must be tested first, as 0 deleted
    // of 0 tried would otherwise pass for a success. Of five files with one open, four are tried;
    // if three go, the message is the partial one with n = 1.
    if (tried == 0)
        toast(this, QStringLiteral("rename_file_open_hint"));
    else if (deleted == tried)
        toast(this, QStringLiteral("delete_success"));
    else if (deleted == 0)
        toast(this, QStringLiteral("delete_failed"));
    else
        toast(this, QStringLiteral("delete_partial_failed"), {{QStringLiteral("n"), tried - deleted}});
}
