#pragma once

#include "model/label_json.h"
#include "platform/auto_released_family.h"
#include "platform/observable.h"

#include <QString>

#include <optional>

// What the editor's toolbars need to know about the canvas selection.
struct SelectedElementStyle {
    struct Changes {
        std::optional<QString> fontFamily = {};
        std::optional<QString> fontSize = {};
        std::optional<bool> isBold = {};
        std::optional<bool> isInvert = {};
        std::optional<bool> isItalic = {};
        std::optional<bool> isStrikethrough = {};
        std::optional<bool> isUnderline = {};
    };

    bool isBold = false;
    bool isItalic = false;
    bool isUnderline = false;
    bool isStrikethrough = false;
    bool isInvert = false; // white text on black
    bool isTextLike = false;
    bool hasSelection = false;
    double widthMm = 0.0;
    double heightMm = 0.0;
    double xMm = 0.0;
    double yMm = 0.0;
    QString fontFamily = QStringLiteral("simsun");
    QString fontSize = QStringLiteral("14"); // whole number as text
    std::optional<QString> type = {};        // set only for text-like selections
    int selectionCount = 0;
    bool canBringForward = false;
    bool canSendBackward = false;
    bool allLocked = false;

    SelectedElementStyle copyWith(const Changes &changes) const;
    bool operator==(const SelectedElementStyle &) const = default;
};

struct LabelElementGeometryMm {
    double heightMm = 0.0;
    double widthMm = 0.0;
    double xMm = 0.0;
    double yMm = 0.0;
};

struct LayerOrderAbility {
    bool canSendBackward = false;
    bool canBringForward = false;
};

// True only when the element's `locked` is JSON true; none, absent or any other value is unlocked.
bool labelElementIsLocked(const Json *element);
// The element's box in millimetres. Geometry is stored in canvas pixels, 15 × the label's editor fit per
// millimetre; a fit of 0.01 or less counts as 1.
LabelElementGeometryMm labelElementGeometryMm(const Json &element, double editorFitScale);
// Whether the first element with this id can move down or up the drawing order.
LayerOrderAbility layerOrderAbilityForElementId(const Json &elements, const QString &id);

class SelectedElementStyleNotifier : public Observable<SelectedElementStyle> {
public:
    // Replaces the style from the first selected element (none clears it). `editorFitScale` is the
    // label's `_editorFitScale`. Raises LabelDataTypeError for keys of the wrong kind, leaving the style.
    void setSelection(const Json *element, bool canBringForward, bool canSendBackward, bool allLocked, int count,
                      double editorFitScale);
    const SelectedElementStyle &clearSelection();
    struct StyleFlagChanges {
        std::optional<bool> isBold = {};
        std::optional<bool> isItalic = {};
        std::optional<bool> isUnderline = {};
        std::optional<bool> isStrikethrough = {};
        std::optional<bool> isInvert = {};
    };

    // Values left empty keep their current ones.
    void updateFont(std::optional<QString> fontFamily, std::optional<QString> fontSize);
    void updateStyle(const StyleFlagChanges &flags);
};

// One style for the whole program, rebuilt as the default when observed again after a release.
AutoReleasedHolder<SelectedElementStyleNotifier> &selectedElementStyleProvider();
