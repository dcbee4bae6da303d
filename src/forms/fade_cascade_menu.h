#pragma once

#include "forms/fade_menu.h"
#include "platform/timer_scheduler.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class PopupCard;
class PopupLayer;
class PopupRow;

// The two-level menu of FadeMenu::showCascade: a 200 px main panel and, while a branch entry is open, its
// children in a panel of the same width beside it, level with the entry. Hovering a branch opens it,
// hovering a plain entry closes it at once; leaving the menu closes it after 280 ms unless the pointer
// comes back first. The menu is 400 wide while a branch is open, so the anchor rule may move it.
class FadeCascadeMenuShell : public QWidget {
    Q_OBJECT
public:
    static constexpr int closeBranchDelayMs = 280;

    FadeCascadeMenuShell(const QList<FadeMenuItem> &items, PopupLayer *layer);

    std::optional<int> openBranch() const { return _openBranch; }
    std::optional<int> hoveredRow() const { return _hoveredRow; }
    const QList<PopupRow *> &mainRows() const { return _mainRows; }
    // The open branch's panel, or null.
    QWidget *branchPanel() const;
    bool isCloseTimerActive() const { return _closeTimer.isActive(); }

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    void _onRowEntered(int row);
    void _onRowLeft(int row);
    void _onRowClicked(int row);
    void _scheduleCloseBranch();
    void _cancelCloseTimer();
    void _setState(std::optional<int> openBranch, std::optional<int> hoveredRow);
    void _buildSubPanel();
    void _placeSubPanel();

    QList<FadeMenuItem> _items;
    PopupLayer *_layer;
    PopupCard *_mainPanel;
    QList<PopupRow *> _mainRows;
    QPointer<PopupCard> _branchPanel;
    std::optional<int> _openBranch;
    std::optional<int> _hoveredRow;
    SingleShotTimer _closeTimer{this};
};
