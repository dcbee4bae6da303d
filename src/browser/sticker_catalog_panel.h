#pragma once

#include "platform/timer_scheduler.h"
#include "services/stickers_list_service.h"

#include <QList>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QStackedWidget;
class StickerGrid;
class StickerTabStrip;

// The sticker catalogue: a search field, a tab strip (the document's recent stickers, then one tab per tag
// of the sticker service) and a grid of the selected tab's pictures. A tap on a picture hands its address to
// `onPick` and records it among the document's recent stickers (`recentKey`). It keeps its tags, selection,
// search and grid for its whole life.
class StickerCatalogPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int panelWidth = 230;
    static constexpr int searchPauseMs = 350;

    StickerCatalogPanel(const QString &recentKey, std::function<void(const QString &address)> onPick,
                        QWidget *parent = nullptr);

private:
    void _loadRecent();
    void _loadTags();
    void _loadStickerLabels(const QString &tagId);
    void _selectTab(int index);
    void _onSearchTextChanged();
    void _applySticker(const QString &address);
    // Forgets the shown tag's pictures and drops the answer still awaited for them.
    void _dropStickers();
    void _showTabs();
    void _buildBody();
    void _showGrid(const QStringList &addresses);
    void _showError(const QString &error);

    QString _recentKey;
    std::function<void(const QString &)> _onPick;

    QLineEdit *_searchField;
    StickerTabStrip *_tabStrip;
    QStackedWidget *_body;
    QWidget *_spinner;
    QLabel *_error;
    StickerGrid *_grid;
    QLabel *_placeholder;

    int _selectedTab = 0; // 0 is the recent tab, n the tag at n - 1
    bool _tagsLoading = true;
    std::optional<QString> _tagsError;
    QList<StickerListTag> _tags;
    quint64 _requestNumber = 0;
    bool _stickersLoading = false;
    std::optional<QString> _stickersError;
    QStringList _stickerAddresses;
    QStringList _recentAddresses;
    SingleShotTimer _searchTimer{this};
};
