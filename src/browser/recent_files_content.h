#pragma once

#include "services/recent_label_files.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class LabelFileTile;
class LabelFilesQaFloatButton;
class LabelFilesTopBar;
class PrintingService;
class PullToRefresh;
class QLabel;
class QProgressBar;
class QScrollArea;
class QStackedWidget;

// What the recent files view is handed by the home page.
struct RecentFilesActions {
    using Open = std::function<void(const QString &path, const std::optional<QString> &cloudId,
                                    std::optional<qint64> cloudVersion)>;
    // Opens a recent entry as a label tab (path, cloud id, cloud version).
    Open onOpen;
    // The floating help button's action (the customer-service dialog lives above this view).
    std::function<void(QWidget *context)> onHelp;
    // The printing service of the print preview; the system's when none is given (it must outlive the view).
    PrintingService *printing = nullptr;
};

// The recent labels of the home tab (menu entry 0): the local label files and the cloud labels, as grid
// cards or list rows, a search by title or size, and open, rename, print and delete per file and a clear
// that deletes them all. It loads when made, on the refresh icon and whenever the recent-files counter
// changes; a new view starts in the grid with an empty search.
class RecentFilesContent : public QWidget {
    Q_OBJECT
public:
    enum class ViewMode { Grid, List };

    explicit RecentFilesContent(RecentFilesActions actions, QWidget *parent = nullptr);

    // Reads the recent list again; the last load to finish wins. `done` runs when this load has ended.
    void load(std::function<void()> done = {});

    bool isLoading() const { return _loading; }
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
    void _rebuildTiles();
    QWidget *_tileFor(const RecentLabelFile &file);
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
    ViewMode _mode = ViewMode::Grid;
    LabelFilesTopBar *_topBar;
    QStackedWidget *_body;
    QProgressBar *_spinner;
    QLabel *_emptyMessage = nullptr;
    QScrollArea *_scroll;
    PullToRefresh *_pull;
    LabelFilesQaFloatButton *_help;
};
