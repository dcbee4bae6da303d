#pragma once

#include "editor/label_page_services.h"
#include "editor/label_toolbar_extras.h"
#include "editor/label_toolbar_mm_fields.h"
#include "forms/desktop_action_button.h"
#include "model/label_bar_model.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

#include <QWidget>

#include <functional>

class QScrollArea;

// The top bar of the editor page, 72 px high: the file button with its cascade menu, the label's commands
// (new, open, save, print, rotate the view, undo, redo, cut, copy, paste, delete), the two layer buttons and
// the size and position fields in a row that scrolls behind two nudges when it does not fit, and the AI button.
// Every command acts on the selected tab, which is the bar's own while the bar is shown.
class LabelEditBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barHeight = 72;
    static constexpr int nudgeAnimationMs = 220;

    struct Callbacks {
        LabelToolbarMmGrid::OnMmStep onMmStep;
        LabelToolbarMmGrid::OnMmSetAbsolute onMmSetAbsolute;
        LabelToolbarMmGrid::OnMmTakeBack onMmTakeBack;
        std::function<void()> onBringToFront;
        std::function<void()> onSendToBack;
        LabelPageServices::AiGenerate onAiGenerate;
    };

    explicit LabelEditBar(Callbacks callbacks, QWidget *parent = nullptr);

    // A 1 × 24 px line of the bar's divider colour, and the same with 8 px of space at either side.
    static QWidget *groupDividerLine(QWidget *parent);
    static QWidget *groupDividerPadded(QWidget *parent);

    DesktopActionButton *fileButton() const { return _fileButton; }
    // The command button of a type, the layer buttons, the fields, the nudges and the AI button.
    DesktopActionButton *commandButton(LabelEditBarType type) const;
    DesktopActionButton *bringToFrontButton() const { return _bringToFront; }
    DesktopActionButton *sendToBackButton() const { return _sendToBack; }
    LabelToolbarMmGrid *mmGrid() const { return _mmGrid; }
    ToolbarScrollNudge *scrollNudge(ToolbarScrollNudge::Side side) const;
    LabelToolbarAiPill *aiPill() const { return _aiPill; }
    QScrollArea *scrollRow() const { return _scroll; }
    bool overflows() const { return _overflow; }

    void _onBarItemPressed(LabelEditBarType type);
    void _showLabelFileMenu();
    void _printLabel();
    void _onAiGeneratePressed();
    void _nudgeScroll(ToolbarScrollNudge::Side side);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *_buildScrollableChildren();
    void _showItems();
    void _showLayerButtons();
    void _dispatchFileMenuValue(const QString &value);
    void _scheduleOverflowCheck();
    void _updateOverflow();
    void _onScroll();
    void _stepScrollAnimation();

    Callbacks _callbacks;
    DesktopActionButton *_fileButton = nullptr;
    QList<DesktopActionButton *> _commandButtons;
    DesktopActionButton *_bringToFront = nullptr;
    DesktopActionButton *_sendToBack = nullptr;
    LabelToolbarMmGrid *_mmGrid = nullptr;
    QScrollArea *_scroll = nullptr;
    ToolbarScrollNudge *_leftNudge = nullptr;
    ToolbarScrollNudge *_rightNudge = nullptr;
    LabelToolbarAiPill *_aiPill = nullptr;
    bool _overflow = false;
    Observation _itemsObservation;
    Observation _styleObservation;
    SingleShotTimer _overflowCheck{this};
    SingleShotTimer _scrollFrame{this};
    int _scrollFrom = 0;
    int _scrollTo = 0;
    qint64 _scrollStartMs = 0;
};
