/*
 * Loads tags and their pictures from the sticker service, reads recent addresses from the local
 * store, and shows one page of a stack at a time. Methods change the state fields first and then
 * call _buildBody, which alone decides from those fields what is visible. A tab tap or a tag
 * answer leads to _loadStickerLabels, a pause in typing to _loadTags, and a picture tap to
 * _applySticker. _requestNumber ties picture answers to the newest request, so a late answer
 * cannot replace newer pictures.
 */
#include "browser/sticker_catalog_panel.h"

#include "browser/sticker_grid.h"
#include "browser/sticker_tab_strip.h"
#include "forms/form_icons.h"
#include "platform/assets.h"
#include "platform/translations.h"
#include "services/sticker_recent_store.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QString placeholderAsset = QStringLiteral("icon/stickers/label_stickers.png");
constexpr int placeholderSide = 72;

QIcon searchIcon()
{
    QPixmap pixmap(32, 32);
    // A new pixmap holds undefined pixels, so it must be cleared before the icon is painted over
    // it.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintFormIcon(painter, FormIcon::Search, QRectF(0, 0, 32, 32), QColor(0x99, 0x99, 0x99));
    return QIcon(pixmap);
}

// The stack stretches its page to the full body, so the bar sits in a wrapper whose layout keeps
// it centred at its own width.
QWidget *busyIndicator(QWidget *parent)
{
    auto *page = new QWidget(parent);
    page->setObjectName(QStringLiteral("stickerSpinner"));
    auto *spinner = new QProgressBar(page);
    // An equal minimum and maximum of 0 puts the bar in Qt's busy state, which shows movement
    // without a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    return page;
}

} // namespace

// Members are initialised in the order the class declares them. _body must stay declared before
// the spinner, error, grid and placeholder, since each of those takes it as parent.
StickerCatalogPanel::StickerCatalogPanel(const QString &recentKey, std::function<void(const QString &)> onPick,
                                         QWidget *parent)
    : QWidget(parent), _recentKey(recentKey), _onPick(std::move(onPick)), _searchField(new QLineEdit(this)),
      _tabStrip(new StickerTabStrip(this)), _body(new QStackedWidget(this)), _spinner(busyIndicator(_body)),
      _error(new QLabel(_body)), _grid(new StickerGrid(_body)), _placeholder(new QLabel(_body))
{
    setObjectName(QStringLiteral("stickerCatalogPanel"));
    setFixedWidth(panelWidth);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, Qt::white);
    setPalette(colours);

    auto *title = new QLabel(trKey(QStringLiteral("sticker_panel_title")), this);
    QFont titleFont = title->font();
    titleFont.setPixelSize(14);
    titleFont.setWeight(QFont::DemiBold);
    title->setFont(titleFont);

    _searchField->setObjectName(QStringLiteral("stickerSearchField"));
    _searchField->setPlaceholderText(trKey(QStringLiteral("sticker_search_hint")));
    _searchField->addAction(searchIcon(), QLineEdit::LeadingPosition);
    _searchField->setFixedHeight(30);
    _searchField->setStyleSheet(
        QStringLiteral("QLineEdit { background: #F2F3F5; border: none; border-radius: 6px; padding: 0 6px; }"));
    // textEdited fires for the user's typing only; text set by code would not start a search.
    connect(_searchField, &QLineEdit::textEdited, this, &StickerCatalogPanel::_onSearchTextChanged);

    auto *divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("QFrame { background: #EEEEEE; border: none; }"));

    _error->setObjectName(QStringLiteral("stickerError"));
    _error->setAlignment(Qt::AlignCenter);
    _error->setWordWrap(true);
    _error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _error->setStyleSheet(QStringLiteral("QLabel { color: #E53935; }"));
    _placeholder->setObjectName(QStringLiteral("stickerPlaceholder"));
    _placeholder->setAlignment(Qt::AlignCenter);
    _placeholder->setPixmap(
        QPixmap(assetPath(placeholderAsset))
            .scaled(placeholderSide, placeholderSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    // The first page added to a stack becomes its current one, so the spinner is up before any
    // state has been evaluated.
    for (QWidget *page : {_spinner, static_cast<QWidget *>(_error), static_cast<QWidget *>(_grid),
                          static_cast<QWidget *>(_placeholder)})
        _body->addWidget(page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 12, 10, 0);
    layout->setSpacing(8);
    layout->addWidget(title);
    layout->addWidget(_searchField);
    layout->addWidget(_tabStrip);
    layout->addWidget(divider);
    layout->addWidget(_body, 1);

    connect(_tabStrip, &StickerTabStrip::tabTapped, this, &StickerCatalogPanel::_selectTab);
    connect(_grid, &StickerGrid::stickerTapped, this, &StickerCatalogPanel::_applySticker);

    // The strip starts with the recent tab alone; the tag tabs are added when the answer to
    // _loadTags arrives.
    _showTabs();
    _loadTags();
    // The recent list and the tags may arrive in either order, because both end in _buildBody,
    // which shows the spinner as long as the tags are loading.
    programTimers().schedule(0, this, [this] { _loadRecent(); });
}

// Safe to call on any tab: the list is refreshed, but _buildBody shows it only while tab 0 is
// selected.
void StickerCatalogPanel::_loadRecent()
{
    _recentAddresses = StickerRecentStore::read(_recentKey);
    _buildBody();
}

// The old tags and their tabs stay in place until the answer comes; only the body changes to the
// spinner. The text is trimmed, so a field holding just spaces asks for the full tag list, as an
// empty one does.
void StickerCatalogPanel::_loadTags()
{
    _tagsLoading = true;
    _tagsError.reset();
    _buildBody();
    const QString keyword = _searchField->text().trimmed();
    StickersListService::fetchTagList(
        trKey(QStringLiteral("api_lang")), keyword.isEmpty() ? std::nullopt : std::optional<QString>(keyword), this,
        [this, keyword](const ServiceResult<QList<StickerListTag>> &answer) {
            // Tag answers carry no request number: each one is applied when it arrives.
            _tagsLoading = false;
            _tagsError = answer.error;
            // A failed answer empties the tags, so the check below moves any tag selection back to
            // the recent tab.
            _tags = answer.error ? QList<StickerListTag>() : answer.value.value_or(QList<StickerListTag>());
            // The selection is kept by position, not by tag id. With three tags, tab 3 stays and
            // shows the tag at index 2, while tab 4 falls back to 0.
            if (_selectedTab > _tags.size())
                _selectedTab = 0;
            // A search with hits opens its first tag, even from the recent tab. The keyword is the
            // one captured when the request was sent, not what the field holds by now.
            if (!answer.error && !keyword.isEmpty() && !_tags.isEmpty())
                _selectedTab = 1;
            // The selection has to be settled before this, since _showTabs marks the chip of
            // _selectedTab.
            _showTabs();
            _buildBody();
            if (!answer.error && _selectedTab > 0) {
                programTimers().schedule(0, this, [this] {
                    // Checked again because the selection or the tags may have changed since this
                    // was scheduled, and the index below must stay inside _tags.
                    if (_selectedTab > 0 && _selectedTab <= _tags.size())
                        _loadStickerLabels(_tags[_selectedTab - 1].id);
                });
            }
        });
}

// Each call takes a new number, and only the answer carrying the current one is used. If tab 1
// sends request 5 and tab 2 then sends 6, answer 5 is ignored and the spinner stays until 6
// arrives.
void StickerCatalogPanel::_loadStickerLabels(const QString &tagId)
{
    const quint64 number = ++_requestNumber;
    _stickersLoading = true;
    _stickersError.reset();
    _stickerAddresses.clear();
    _buildBody();
    StickersListService::fetchStickerLabels(
        tagId, this, [this, number](const ServiceResult<QList<StickerLabelItem>> &answer) {
            // A newer request (another tab, the recent tab, a search) made this answer stale.
            if (number != _requestNumber)
                return;
            _stickersLoading = false;
            _stickersError = answer.error;
            // An answer without a value adds nothing. Items without an image address are skipped,
            // so they leave no blank cells in the grid.
            for (const StickerLabelItem &item : answer.value.value_or(QList<StickerLabelItem>())) {
                if (!item.image.isEmpty())
                    _stickerAddresses.append(item.image);
            }
            _buildBody();
        });
}

void StickerCatalogPanel::_dropStickers()
{
    ++_requestNumber;
    // The awaited answer will now return early and never clear this flag, so it must be cleared
    // here or the spinner could stay up.
    _stickersLoading = false;
    _stickersError.reset();
    _stickerAddresses.clear();
}

// Tab 0 needs no service request, but a picture request still running for a tag must be dropped.
// Tapping the tab already selected loads it again.
void StickerCatalogPanel::_selectTab(int index)
{
    _selectedTab = index;
    _tabStrip->setSelected(index);
    if (index == 0) {
        _dropStickers();
        _loadRecent();
    } else if (index <= _tags.size()) {
        _loadStickerLabels(_tags[index - 1].id);
    }
}

void StickerCatalogPanel::_onSearchTextChanged()
{
    // The pictures are dropped when the pause of 350 ms ends, not at the keystroke, so the current
    // ones stay visible while the user types. _dropStickers does not touch the body; _loadTags
    // redraws it.
    _searchTimer.start(searchPauseMs, [this] {
        _dropStickers();
        _loadTags();
    });
}

void StickerCatalogPanel::_applySticker(const QString &address)
{
    // Work only with this copy from here on: _loadRecent can replace the grid's list, and the
    // address comes from an element of that list.
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return;
    _onPick(trimmed);
    StickerRecentStore::add(_recentKey, trimmed);
    _loadRecent();
}

// Tab 0 is the recent tab, so the tag at index n gets tab n + 1; _selectTab and _loadTags subtract
// the 1 again. setTabs makes new chips, so the selection must be set after it.
void StickerCatalogPanel::_showTabs()
{
    QStringList texts{trKey(QStringLiteral("sticker_tab_recent"))};
    for (const StickerListTag &tag : std::as_const(_tags))
        texts << tag.name;
    _tabStrip->setTabs(texts);
    _tabStrip->setSelected(_selectedTab);
}

// The order of the checks is the rule: tag loading and a tag error come before everything, even
// the recent list, and the picture states count only on a tag tab. On tab 0 a leftover
// _stickersError is therefore not shown.
void StickerCatalogPanel::_buildBody()
{
    if (_tagsLoading)
        _body->setCurrentWidget(_spinner);
    else if (_tagsError)
        _showError(*_tagsError);
    else if (_selectedTab == 0)
        _showGrid(_recentAddresses);
    else if (_stickersLoading)
        _body->setCurrentWidget(_spinner);
    else if (_stickersError)
        _showError(*_stickersError);
    else
        _showGrid(_stickerAddresses);
}

void StickerCatalogPanel::_showGrid(const QStringList &addresses)
{
    // The grid keeps its previous list behind the placeholder; if that same list is shown next, it
    // is not set again.
    if (addresses.isEmpty()) {
        _body->setCurrentWidget(_placeholder);
        return;
    }
    // The same list keeps its scroll position.
    if (_grid->addresses() != addresses)
        _grid->setAddresses(addresses);
    _body->setCurrentWidget(_grid);
}

void StickerCatalogPanel::_showError(const QString &error)
{
    _error->setText(trKey(QStringLiteral("sticker_load_failed")) + QStringLiteral(": ") + error);
    _body->setCurrentWidget(_error);
}
