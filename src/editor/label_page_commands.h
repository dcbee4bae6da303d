#pragma once

#include "editor/label_toolbar_geometry.h"
#include "model/label_bar_model.h"
#include "model/label_element_factory.h"
#include "model/label_json.h"
#include "model/number_entry.h"

#include <QString>

#include <optional>

class QBLabelPageState;

// One item of the add-element bar.
struct LabelEditAddItem {
    LabelEditAddType kind = LabelEditAddType::text;
    std::optional<QString> imagePath = {};
    std::optional<double> initialWidth = {};
    std::optional<double> initialHeight = {};
};

// The style buttons of the element toolbar: one value per press, the others left as they are.
struct LabelStyleChange {
    std::optional<bool> fontWeight = {};
    std::optional<bool> fontStyle = {};
    std::optional<int> fontDecoration = {}; // 0 none, 1 underline, 2 strike-through
    std::optional<bool> invert = {};
};

// The commands of the toolbars, the keyboard and the add-element bar on one page's label. Each reads the page's
// current label, changes copies of the selected unlocked elements, commits once and brings the toolbar style up
// to date; a command whose guard fails does nothing and records nothing. Millimetres are the label's editor
// millimetres (15 × its fit in canvas pixels); side limits are in pixels. Every command is a boundary: a key of
// the wrong kind ends it with one console line, the label unchanged.
class LabelPageCommands {
public:
    explicit LabelPageCommands(QBLabelPageState &state) : _state(state) {}

    void _handleToolbarFontChange(const std::optional<QString> &fontFamily, const std::optional<NumberEntry> &fontSize);
    void _handleToolbarStyleChange(const LabelStyleChange &change);
    void _handleToolbarRotate90();
    void _handleLockToggle();
    void _handleCanvasAlign(LabelWidgetEditType type);
    void _applySelectionBoundsDistribute(LabelWidgetEditType type);
    void _bringSelectionToFront();
    void _sendSelectionToBack();
    // A step is half a millimetre; the field arrows give -1 and +1.
    void _handleToolbarMmStep(LabelToolbarMmField field, int steps);
    // A value that is not finite is refused.
    // `whileTyping`: stored at once, one undo step with the value that ends the typing.
    void _handleToolbarMmSetAbsolute(LabelToolbarMmField field, double millimetres, bool whileTyping = false);
    // True when the nudge was taken (something is selected and no text is edited in place), even when every
    // selected element is locked.
    bool _tryNudgeSelectionMm(double dxMm, double dyMm);
    void _handleAddItem(const LabelEditAddItem &item);
    void _addStickerImageFromUrl(const QString &address);

private:
    void _moveSelectionInLayers(bool toFront);
    void _addElement(LabelEditAddType kind, const NewLabelElementOptions &options);

    QBLabelPageState &_state;
};
