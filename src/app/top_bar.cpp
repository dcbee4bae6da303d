/*
 * Builds the title bar and keeps it in step with the open tabs. Taps on the tiles go to the home
 * page view model or a dialog, not to the bar's own state; the observation of that model then runs
 * `_followTabs`, which matches chips to tabs and ends in `_placeTiles`. A resize needs only
 * `_placeTiles`. The order list and the chip hash are rebuilt together, so that each id in the
 * order has its entry in the hash.
 */
#include "app/top_bar.h"

#include "app/dropdown_menu_button.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar_item.h"
#include "app/unsaved_label_tabs.h"
#include "app/window_buttons.h"
#include "editor/selected_label_commands.h"
#include "home/new_dialog_label.h"
#include "model/home_provider.h"
#include "model/tab_titles.h"
#include "platform/trace_log.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QtDebug>

namespace {

// Centres the 30-pixel tiles in the 36-pixel bar.
constexpr int tileTop = 3;
constexpr int addButtonSpace = 6;

} // namespace

// Everything left of the menu button; it lays its tiles out by hand because the chips share what the
// home tile and the add button leave, up to 160 pixels each.
class TopBar::DragRegion : public WindowDragArea {
public:
    DragRegion(TopBar *bar) : WindowDragArea(bar), _bar(bar) {}

protected:
    // Hooked to the region rather than the bar, because the tiles share the width the row layout
    // leaves beside the menu and window buttons.
    void resizeEvent(QResizeEvent *) override { _bar->_placeTiles(); }

private:
    TopBar *_bar;
};

TopBar::TopBar(QWidget *parent) : QWidget(parent)
{
    setFixedHeight(barHeight);
    _dragRegion = new DragRegion(this);
    _homeTile = new HomeTile(_dragRegion);
    _addButton = new AddTabButton(_dragRegion);
    _gutter = new TitleBarGutter(_dragRegion);
    _menuButton = new DropdownMenuButton(this);
    _windowButtons = new WindowControlButtons(this);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_dragRegion, 1);
    row->addWidget(_menuButton);
    row->addWidget(_windowButtons);

    // The home tab is looked up at each tap, so no id has to be kept up to date; without a home
    // tab the tap does nothing.
    connect(_homeTile, &HomeTile::selectRequested, this, [] {
        HomePageViewModel &tabs = *homePageViewModelProvider().read();
        for (const PageItemModel &tab : tabs.value()) {
            if (tab.pageType == HomePageType::home) {
                tabs.selectPage(tab.id);
                return;
            }
        }
    });
    connect(_addButton, &AddTabButton::addRequested, this, &TopBar::_addNewLabel);
    _tabsObservation = homePageViewModelProvider().observe(this, [this] { _followTabs(); });
    // Shows the tabs that are already open; it has to come last because it uses the tiles created
    // above.
    _followTabs();
}

QList<TopBarItem *> TopBar::chips() const
{
    QList<TopBarItem *> chips;
    for (const QString &id : _chipOrder)
        chips.append(_chipsById.value(id));
    return chips;
}

void TopBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(0xE6, 0xE9, 0xEC));
}

// Takes the chip of each open tab out of `_chipsById`, so what is left there belongs to closed
// tabs. With chips A, B, C and tabs A, C, D, the chips A and C are reused, D is created and B is
// removed.
void TopBar::_followTabs()
{
    HomePageViewModel &tabs = *homePageViewModelProvider().read();
    const std::optional<PageItemModel> selected = tabs.getSelectPage();
    const QString selectedId = selected ? selected->id : QString();
    QHash<QString, QPointer<TopBarItem>> kept;
    _chipOrder.clear();
    for (const PageItemModel &tab : tabs.value()) {
        if (tab.pageType == HomePageType::home) {
            _homeTile->setSelected(tab.id == selectedId);
            continue;
        }
        // A chip stays the same widget while its tab is open, so a tap may change the tabs under it.
        QPointer<TopBarItem> chip = _chipsById.take(tab.id);
        if (!chip) {
            chip = new TopBarItem(_dragRegion);
            // The handlers outlive this loop, so they capture a copy of the id and not the tab.
            const QString id = tab.id;
            connect(chip, &TopBarItem::selectRequested, this,
                    [id] { homePageViewModelProvider().read()->selectPage(id); });
            // A label with unsaved changes is asked about first.
            connect(chip, &TopBarItem::closeRequested, this, [this, id] { closeLabelTabAsking(this, id); });
            // A child added to a parent that is already visible stays hidden until it is shown.
            chip->show();
        }
        chip->setTab(shownTabTitle(tab, tabs.value()), tab.closable, tab.id == selectedId);
        kept.insert(tab.id, chip);
        _chipOrder.append(tab.id);
    }
    for (const QPointer<TopBarItem> &closed : std::as_const(_chipsById)) {
        if (closed) {
            closed->hide();
            // Deletion waits for the event loop, since this may run inside the closed chip's own
            // signal.
            closed->deleteLater();
        }
    }
    _chipsById = kept;
    _placeTiles();
}

void TopBar::_placeTiles()
{
    const int regionWidth = _dragRegion->width();
    _homeTile->move(0, tileTop);
    int x = _homeTile->width();
    const int addBox = addButtonSpace + _addButton->width() + addButtonSpace;
    const qsizetype count = _chipOrder.size();
    // In a region 700 wide, 180 go to the home tile and 48 to the add button with its space,
    // leaving 472: two chips get the full 160 each, five get 94.4.
    const double slot = count == 0 ? 0 : qMin<double>(chipSlotWidth, qMax(0, regionWidth - x - addBox) / double(count));
    double left = x;
    for (const QString &id : std::as_const(_chipOrder)) {
        // Two pixels of space on either side of each chip.
        const int from = qRound(left);
        const int to = qRound(left + slot);
        _chipsById.value(id)->setGeometry(from + 2, tileTop, qMax(0, to - from - 4), TopBarItem::chipHeight);
        left += slot;
    }
    x = qRound(left);
    _addButton->move(x + addButtonSpace, tileTop);
    x += addBox;
    // The gutter takes the rest at full bar height, and shrinks to nothing when no width is left.
    _gutter->setGeometry(x, 0, qMax(0, regionWidth - x), barHeight);
}

void TopBar::_addNewLabel()
{
    // Without a label no page is added, but the outcome is still traced.
    NewLabelDialog::show(this, [](std::optional<Json> label) {
        qCInfo(qembraTrace).noquote() << (label ? toQString(encodeLabelJson(*label)) : QStringLiteral("null"));
        if (label)
            addNewLabelPage(std::move(*label));
    });
}
