/*
 * Keeps the menu's state as two optional rows, the open branch and the hovered one. The pointer,
 * click and timer handlers leave the panels alone and pass the wanted pair to _setState, which
 * updates the row highlights and, when the branch differs, rebuilds and places the branch panel.
 * That panel is a child of the layer, not of the menu, so its enter and leave events are followed
 * through an event filter. A chosen value leaves through PopupLayer::closeWith.
 */
#include "forms/fade_cascade_menu.h"

#include "forms/fade_anchor.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

const QColor highlight(0xFFE8F4FC);

PopupRowLook cascadeLook()
{
    PopupRowLook look;
    look.hover = highlight;
    QColor pressed = highlight;
    pressed.setAlphaF(0.35);
    look.pressed = pressed;
    return look;
}

// An empty row, a row outside the list and an entry without children all give false; the range
// test has to come before at(), which needs a valid index.
bool isBranch(const QList<FadeMenuItem> &items, std::optional<int> row)
{
    return row && *row >= 0 && *row < items.size() && items.at(*row).hasChildren();
}

} // namespace

FadeCascadeMenuShell::FadeCascadeMenuShell(const QList<FadeMenuItem> &items, PopupLayer *layer)
    : QWidget(layer), _items(items), _layer(layer), _mainPanel(new PopupCard(this))
{
    setObjectName(QStringLiteral("cascadeMenu"));
    keepPressesInside(this);
    // The menu casts the main panel's shadow itself: a shadow of the panel would be cut at the menu's edge.
    _mainPanel->setGraphicsEffect(nullptr);
    setGraphicsEffect(PopupCard::makeShadow(this));
    auto *rows = new QVBoxLayout(_mainPanel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    // The handlers capture the index, so row i of _mainRows must stay entry i of _items.
    for (int i = 0; i < items.size(); ++i) {
        PopupRowLook look = cascadeLook();
        look.chevron = items.at(i).hasChildren();
        PopupRow *row = buildFadeMenuRow(items.at(i), FadeMenu::cascadeItemHeight, look, true, _mainPanel);
        connect(row, &PopupRow::entered, this, [this, i] { _onRowEntered(i); });
        connect(row, &PopupRow::left, this, [this, i] { _onRowLeft(i); });
        connect(row, &PopupRow::clicked, this, [this, i] { _onRowClicked(i); });
        rows->addWidget(row);
        _mainRows.append(row);
    }
    const int height = int(items.size()) * FadeMenu::cascadeItemHeight;
    _mainPanel->setGeometry(0, 0, FadeMenu::cascadeWidth, height);
    resize(FadeMenu::cascadeWidth, height);
}

void FadeCascadeMenuShell::_onRowEntered(int row)
{
    _cancelCloseTimer();
    _setState(isBranch(_items, row) ? std::optional<int>(row) : std::nullopt, row);
}

// Clears the hover only while it still belongs to this row, so a leave that arrives after another
// row was entered does not wipe the newer hover. The open branch stays, which keeps its entry
// highlighted while the pointer is over the branch panel.
void FadeCascadeMenuShell::_onRowLeft(int row)
{
    if (_hoveredRow == row)
        _setState(_openBranch, std::nullopt);
}

void FadeCascadeMenuShell::_onRowClicked(int row)
{
    if (_items.at(row).hasChildren()) {
        _cancelCloseTimer();
        _setState(row, _hoveredRow);
        return;
    }
    _layer->closeWith(_items.at(row).value);
}

void FadeCascadeMenuShell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    _cancelCloseTimer();
}

void FadeCascadeMenuShell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    _scheduleCloseBranch();
}

bool FadeCascadeMenuShell::eventFilter(QObject *watched, QEvent *event)
{
    // The branch panel overhangs the menu's column; it counts as part of the menu.
    if (watched == _branchPanel) {
        if (event->type() == QEvent::Enter)
            _cancelCloseTimer();
        else if (event->type() == QEvent::Leave)
            _scheduleCloseBranch();
    }
    return QWidget::eventFilter(watched, event);
}

void FadeCascadeMenuShell::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    _placeSubPanel();
}

// With a branch open, each leave starts the delay afresh. Going from the menu to the panel is a
// leave of one and an enter of the other, and that enter stops the timer.
void FadeCascadeMenuShell::_scheduleCloseBranch()
{
    if (!_openBranch)
        return;
    _cancelCloseTimer();
    _closeTimer.start(closeBranchDelayMs, [this] { _setState(std::nullopt, std::nullopt); });
}

void FadeCascadeMenuShell::_cancelCloseTimer()
{
    _closeTimer.stop();
}

void FadeCascadeMenuShell::_setState(std::optional<int> openBranch, std::optional<int> hoveredRow)
{
    const bool branchChanged = openBranch != _openBranch;
    _openBranch = openBranch;
    _hoveredRow = hoveredRow;
    for (int i = 0; i < _mainRows.size(); ++i)
        _mainRows.at(i)->setHighlighted(_hoveredRow == i || (_openBranch == i && isBranch(_items, i)));
    // A hover change within the same branch stops here, so the open panel is not deleted and built
    // again.
    if (!branchChanged)
        return;
    _buildSubPanel();
    const int height = int(_items.size()) * FadeMenu::cascadeItemHeight;
    // The branch column makes the menu twice as wide, which the anchor rule answers by moving it.
    resize(FadeMenu::cascadeWidth * (isBranch(_items, _openBranch) ? 2 : 1), height);
    // The resize may already have moved the menu and placed the panel through moveEvent, but a
    // menu that keeps its position gets no move event, hence this call.
    _placeSubPanel();
}

void FadeCascadeMenuShell::_buildSubPanel()
{
    // Hidden first: a card deleted while shown leaves its picture (body and shadow) on the window on X11.
    if (QWidget *old = _branchPanel.data()) {
        old->hide();
        delete old;
    }
    if (!isBranch(_items, _openBranch))
        return;
    _branchPanel = new PopupCard(_layer);
    _branchPanel->setObjectName(QStringLiteral("cascadeBranch"));
    _branchPanel->installEventFilter(this);
    auto *rows = new QVBoxLayout(_branchPanel);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    const QList<FadeMenuItem> &children = _items.at(*_openBranch).children;
    for (const FadeMenuItem &child : children) {
        PopupRow *row = buildFadeMenuRow(child, FadeMenu::cascadeItemHeight, cascadeLook(), false, _branchPanel);
        connect(row, &PopupRow::clicked, this, [this, value = child.value] { _layer->closeWith(value); });
        rows->addWidget(row);
    }
    _branchPanel->resize(FadeMenu::cascadeWidth, int(children.size()) * FadeMenu::cascadeItemHeight);
    _branchPanel->show();
}

// pos() and the panel's position share the layer's coordinates, as both widgets are its children.
// With the menu at y 100 and entry 2 open, the panel starts at 100 + 2 * 36 = 172; eight children
// take 288 px, so in an area 400 high it moves up to 392 - 288 = 104.
void FadeCascadeMenuShell::_placeSubPanel()
{
    // Level with its entry, or moved up as far as a long branch needs to end inside the window.
    if (_branchPanel && _openBranch)
        _branchPanel->move(fadeAnchorPosition(pos() + QPoint(FadeMenu::cascadeWidth,
                                                             *_openBranch * FadeMenu::cascadeItemHeight),
                                              _branchPanel->size(), _layer->area()));
}

QWidget *FadeCascadeMenuShell::branchPanel() const
{
    return _branchPanel.data();
}
