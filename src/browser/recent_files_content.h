#pragma once

#include "services/recent_label_files.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class LabelFileTile;
class LabelFilesQaFloatButton;
class LabelFilesTopBar;
class PrintingService;
class PullToRefresh;
class QLabel;
class QProgressBar;
class QScrollArea;

// What the recent files view is handed by the home page.
struct RecentFilesActions {
    using Open = std::function<void(const QString &path, const std::optional<QString> &cloudId,
                                    std::optional<qint64> cloudVersion)>;
    // Opens a recent entry as a label tab (path, cloud id, cloud version).
    Open onOpen;
    // The floating help button's action (the customer-service dialog lives above this view).
    std::function<void(QWidget *context)> onHelp;
    // The printing service of the print preview; the system's when none is given.
    std::shared_ptr<PrintingService> printing;
};

// The recent labels of the home tab (menu entry 0): the local label files and the cloud labels, as grid
// cards or list rows, a search by title or size, and open, rename, print and delete per file and a clear
// that deletes them all. It loads when made, on the refresh icon, whenever the recent-files counter changes and
// when the login changes; a new view starts in the grid with an empty search. The local files show at once; the
// cloud labels join as they arrive, with a progress line under the top bar meanwhile.
class RecentFilesContent : public QWidget {
    Q_OBJECT
public:
    enum class ViewMode { Grid, List };

    explicit RecentFilesContent(RecentFilesActions actions, QWidget *parent = nullptr);

    // Reads the recent list again; a new load takes over from one that runs. `done` runs when this load has ended.
    void load(std::function<void()> done = {});

    // Whether the cloud labels are still being read.
    bool isLoading() const { return _loading; }
    // The progress line shown while the cloud labels are read.
    QWidget *progressLine() const { return _progressLine; }
    QLabel *progressText() const { return _progressText; }
    // The sentence of a cloud part that failed or could not be read whole, hidden while there is none.
    QLabel *cloudFailure() const { return _cloudFailure; }
    ViewMode viewMode() const { return _mode; }
    const QList<RecentLabelFile> &files() const { return _files; }
    // The entries that match the search text, in list order.
    QList<RecentLabelFile> filteredFiles() const;
    LabelFilesTopBar *topBar() const { return _topBar; }
    // The tiles shown now, in order.
    QList<LabelFileTile *> tiles() const;
    LabelFilesQaFloatButton *helpButton() const { return _help; }
    PullToRefresh *pullToRefresh() const { return _pull; }
    // The empty view's message, or null while tiles (or the spinner) are shown.
    QLabel *emptyMessage() const { return _emptyMessage; }

private:
    void _showState();
    void _showProgress(const RecentFilesUpdate &update);
    void _rebuildTiles();
    LabelFileTile *_tileFor(const RecentLabelFile &file);
    void _showFileMenuAt(QWidget *context, const RecentLabelFile &file, QPoint windowPosition);
    void _handleMenuAction(QWidget *context, const QString &value, const RecentLabelFile &file);
    void _rename(const RecentLabelFile &file);
    void _print(QWidget *context, const RecentLabelFile &file);
    void _loadLabelDataForRecent(const RecentLabelFile &file, std::function<void(std::optional<Json>)> done);
    void _deleteOne(const RecentLabelFile &file);
    void _clear();
    void _deleteInTurn(QList<RecentLabelFile> files, int tried, int deleted);

    RecentFilesActions _actions;
    QList<RecentLabelFile> _files;
    bool _loading = true;
    int _loadsStarted = 0;           // only the newest load shows what it reads
    bool _loadWaitsForLogin = false; // the newest load asks the cloud once a stored login is restored
    ViewMode _mode = ViewMode::Grid;
    LabelFilesTopBar *_topBar;
    QWidget *_progressLine;
    QProgressBar *_progressBar;
    QLabel *_progressText;
    QLabel *_cloudFailure;
    // The tiles shown, with the entry each shows: a tile whose entry is unchanged is kept through a rebuild.
    QList<std::pair<RecentLabelFile, QPointer<LabelFileTile>>> _shownTiles;
    QLabel *_emptyMessage = nullptr;
    QScrollArea *_scroll;
    PullToRefresh *_pull;
    LabelFilesQaFloatButton *_help;
};
