#pragma once

#include "editor/label_page_commands.h"
#include "editor/qb_label_page_state.h"
#include "model/label_json.h"
#include "model/qt_text_engine.h"
#include "platform/observation.h"
#include "services/ai_label_service.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class LabelBottomBar;
class LabelEditAddWidgetBar;
class LabelEditBar;
class LabelWidgetEditBar;
class LabelPreviewWidget;
class LabelPropertiesPanel;
class LabelSettingsForm;
class RequestCancellation;

// The page of one label tab. Top to bottom: the edit bar, the work area (the add-element bar, the sticker
// column while stickers are being added, the element toolbar over the canvas, the properties panel) and the
// bottom bar. It builds on its tab's label whenever the tab list changes, hands the canvas's and the label settings
// form's changes to its state's commits, registers its undo apply after its first frame and its keyboard nudge at
// once, and gives the keyboard back to the main window's shortcuts after a click on empty ground. The bars hand
// their commands to the page's commands. While its tab is selected it observes the tab's undo history, which would otherwise
// be released at the next turn.
class QBLabelPage : public QWidget {
    Q_OBJECT
public:
    static constexpr int addBarWidth = 60;
    static constexpr int panelWidth = 250;

    // `textEngine` measures the text whose changes the properties panel refits.
    QBLabelPage(const QString &pageId, std::shared_ptr<const Json> labelData, QWidget *parent = nullptr,
                const TextEngine &textEngine = qtTextEngine());
    ~QBLabelPage() override;

    const QString &pageId() const { return _state.pageId(); }
    QBLabelPageState &state() { return _state; }
    LabelPageCommands &commands() { return _commands; }
    LabelPreviewWidget &canvas() const { return *_canvas; }
    StateHolder<LabelCanvasState> &canvasStateNotifier() { return _state.canvasStateNotifier(); }
    StateHolder<ElementIdSet> &selectedIdsNotifier() { return _state.selectedIdsNotifier(); }
    LabelBottomBar &bottomBar() const { return *_bottomBar; }
    LabelEditBar &editBar() const { return *_editBar; }
    LabelWidgetEditBar &elementBar() const { return *_elementBar; }
    LabelEditAddWidgetBar &addBar() const { return *_addBar; }
    LabelPropertiesPanel &propertiesPanel() const { return *_panel; }
    // The properties panel's form while it shows the label's own settings (nothing, or no single form, selected).
    LabelSettingsForm &settingsForm() const;
    // Shown only while the add-element bar's kind is stickers; none until first shown.
    QWidget *stickerColumn() const { return _stickerColumn; }

    // The add-element bar's kind setter: stickers shows the sticker column, any other kind hides it.
    void _selectAddType(LabelEditAddType type);
    // One AI generation for this page's own tab, run by the AI dialog: it continues the label when the tab
    // has elements and a stored prompt, grows the tab's prompt chain, and replaces the label with the answer
    // as one undo step. `done` hears the outcome once the label is stored.
    void _handleAiGenerate(const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                           std::function<void(const AiGenerateResult &)> done);

protected:
    // A press that no control of the page took.
    void mousePressEvent(QMouseEvent *event) override;

private:
    void _build(const TextEngine &textEngine);
    // Shows the tab's label (the default label while it has none); `force` also when it is the one shown.
    void _rebuild(bool force = false);
    void _showStickerColumn(bool shown);
    void _returnFocus();
    // Keeps this tab's undo history alive while the tab is selected (the edit bar will observe it too).
    void _followSelection();
    // Shows the selection of this page's label in the edit bars, which show the selected tab's.
    void _showSelectionStyle();

    QBLabelPageState _state;
    LabelPageCommands _commands{_state};
    std::shared_ptr<const Json> _shownData;
    QWidget *_workArea = nullptr;
    QWidget *_stickerColumn = nullptr;
    LabelPreviewWidget *_canvas = nullptr;
    LabelBottomBar *_bottomBar = nullptr;
    LabelEditBar *_editBar = nullptr;
    LabelWidgetEditBar *_elementBar = nullptr;
    LabelEditAddWidgetBar *_addBar = nullptr;
    LabelPropertiesPanel *_panel = nullptr;
    Observation _tabsObservation;
    Observation _historyObservation;
};
