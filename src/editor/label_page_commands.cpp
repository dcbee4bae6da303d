/*
 * Carries out the page's edits of the selected label: text style, rotation, locking, alignment,
 * layer order, size and position, and new elements. Changes that treat each element by itself go
 * as a function to the page state's _updateSelectedElements. Locking, distribution, layer moves
 * and additions instead take the label, change a copy of its list, put it back and commit, and
 * only then refresh the style or the selection, which must match the committed label. Millimetres
 * from the toolbar and the nudges are converted with the label's own pixels per millimetre.
 */
#include "editor/label_page_commands.h"

#include "editor/label_element_patch.h"
#include "editor/page_step_guard.h"
#include "editor/qb_label_page_state.h"
#include "forms/form_number_readers.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_align.h"
#include "model/label_limits.h"
#include "model/label_map.h"
#include "model/label_preview_edit_bridge.h"
#include "model/label_table_editing.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

#include <QDebug>
#include <QSet>

#include <cmath>
#include <set>

namespace {

constexpr double rotationStep = 90;
constexpr double mmPerStep = 0.5;

// Text style changes reach a table's selected cell anchors (or the table itself when no cell is selected)
// and every other element directly.
void patchTextStyle(Json &element, const std::function<void(Json &style)> &change)
{
    if (labelElementKind(element) == ElementKind::Table)
        tablePatchTextStyleOnSelectedAnchors(element, change);
    else
        change(element);
}

// These two types need the whole selection at once, while the other alignments are worked out one
// element at a time.
bool isDistribution(LabelWidgetEditType type)
{
    return type == LabelWidgetEditType::algin_all_horizontal || type == LabelWidgetEditType::algin_all_vertical;
}

// The kinds the add-element bar adds itself; stickers come through the sticker column.
bool isAddableKind(LabelEditAddType kind)
{
    return kind != LabelEditAddType::stickers;
}

} // namespace

// An absent argument leaves its property as it is, so a new font family keeps the differing sizes
// of a mixed selection.
void LabelPageCommands::_handleToolbarFontChange(const std::optional<QString> &fontFamily,
                                                 const std::optional<NumberEntry> &fontSize)
{
    _state._updateSelectedElements([&](Json &element) {
        patchTextStyle(element, [&](Json &style) {
            if (fontFamily)
                style["fontFamily"] = toStdString(*fontFamily);
            // An entry that was given but holds no number still writes a size, the bar's fallback,
            // instead of keeping the old one.
            if (fontSize)
                writeNumber(style, "fontSize", fontSize->number.value_or(unreadableEntry::barFontSize));
        });
    });
}

// Writes just the properties the change carries: one with only a fontWeight leaves each element's
// fontStyle, decoration and invert alone.
void LabelPageCommands::_handleToolbarStyleChange(const LabelStyleChange &change)
{
    _state._updateSelectedElements([&](Json &element) {
        patchTextStyle(element, [&](Json &style) {
            if (change.fontWeight)
                style["fontWeight"] = *change.fontWeight;
            if (change.fontStyle)
                style["fontStyle"] = *change.fontStyle;
            if (change.fontDecoration)
                style["fontDecoration"] = *change.fontDecoration;
            if (change.invert)
                style["invert"] = *change.invert;
        });
    });
}

void LabelPageCommands::_handleToolbarRotate90()
{
    _state._updateSelectedElements([](Json &element) {
        // Not wrapped: 300 degrees turn to 390.
        writeNumber(element, "rotation", labelElementRotation(element) + rotationStep);
    });
}

// Walks the list directly and without skipping locked elements, since those must be reachable here
// to be unlocked again.
void LabelPageCommands::_handleLockToggle()
{
    const ElementIdSet ids = _state.selectedIdsNotifier().value();
    if (ids.isEmpty())
        return;
    guardedPageStep("lock", [&] {
        Json label = _state._labelDataSnapshot();
        Json elements = labelElementList(label);
        bool changed = false;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            Json &element = elements[i];
            if (!element.is_object() || !ids.contains(labelElementId(element, qsizetype(i))))
                continue;
            // Each element flips by itself: of a locked and an unlocked one selected together, the
            // first is unlocked and the second locked.
            element["locked"] = !labelElementIsLocked(&element);
            changed = true;
        }
        // When no selected id is found in the list, nothing is committed.
        if (!changed)
            return;
        label["elements"] = std::move(elements);
        _state._commitLabelData(label);
        _state._resyncSelectedElementStyle(label, ids);
    });
}

void LabelPageCommands::_handleCanvasAlign(LabelWidgetEditType type)
{
    if (isDistribution(type)) {
        _applySelectionBoundsDistribute(type);
        return;
    }
    guardedPageStep("alignment", [&] {
        // Taken once, before the first element moves, so that the elements are all aligned against
        // the same state of the label.
        const Json label = _state._labelDataSnapshot();
        _state._updateSelectedElements([&](Json &element) {
            const QPointF position = alignLabelElementInLabel(type, label, element);
            writeNumber(element, "x", position.x());
            writeNumber(element, "y", position.y());
        });
    });
}

void LabelPageCommands::_applySelectionBoundsDistribute(LabelWidgetEditType type)
{
    const ElementIdSet ids = _state.selectedIdsNotifier().value();
    // Two elements have none between them to space out. The count is of the selection, so locked
    // elements count here although they are left out of the candidates below.
    if (ids.size() < 3)
        return;
    guardedPageStep("distribution", [&] {
        Json label = _state._labelDataSnapshot();
        Json elements = labelElementList(label);
        QSet<QString> candidates;
        std::set<std::int64_t> columns;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const Json &element = elements[i];
            const QString id = element.is_object() ? labelElementId(element, qsizetype(i)) : QString();
            if (ids.contains(id) && !labelElementIsLocked(&element)) {
                candidates.insert(id);
                // Only the columns of unlocked candidates are gathered, so a locked element in
                // another column does not stop a vertical distribution.
                columns.insert(labelElementColumn(element));
            }
        }
        const bool vertical = type == LabelWidgetEditType::algin_all_vertical;
        // Elements of different columns are never spread along one column.
        if (vertical && columns.size() > 1)
            return;
        const QHash<QString, QPointF> positions =
            vertical ? distributeLabelElementsToSelectionBoundsVertical(elements, candidates)
                     : distributeLabelElementsToSelectionBoundsHorizontal(elements, candidates);
        if (positions.isEmpty())
            return;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            Json &element = elements[i];
            // Positions are found by id, or by index for an element without one, so the list must
            // keep its order between the calculation and this loop.
            const auto it =
                element.is_object() ? positions.constFind(labelElementId(element, qsizetype(i))) : positions.constEnd();
            if (it == positions.constEnd())
                continue;
            writeNumber(element, "x", it->x());
            writeNumber(element, "y", it->y());
        }
        label["elements"] = std::move(elements);
        _state._commitLabelData(label);
        _state._resyncSelectedElementStyle(label, ids);
    });
}

void LabelPageCommands::_bringSelectionToFront()
{
    _moveSelectionInLayers(true);
}

void LabelPageCommands::_sendSelectionToBack()
{
    _moveSelectionInLayers(false);
}

// Moves a single element to one end of the list, where the last element is the top layer and the
// first the bottom one. With none or several selected it does nothing.
void LabelPageCommands::_moveSelectionInLayers(bool toFront)
{
    const ElementIdSet ids = _state.selectedIdsNotifier().value();
    if (ids.size() != 1)
        return;
    guardedPageStep("layer order", [&] {
        Json label = _state._labelDataSnapshot();
        Json elements = labelElementList(label);
        const qsizetype count = qsizetype(elements.size());
        const qsizetype index = labelElementIndexByCanvasId(elements, ids.first());
        // The top element cannot go up, nor the bottom one down: nothing is recorded.
        if (index < 0 || (toFront && index == count - 1) || (!toFront && index == 0))
            return;
        if (labelElementIsLocked(&elements[index]))
            return;
        Json element = std::move(elements[index]);
        // An element without an id is known by its index, which this changes.
        const ElementIdSet moved{labelElementId(element, toFront ? count - 1 : 0)};
        // Of five elements, one without an id at index 1 lands at index 4 when brought to the
        // front and at 0 when sent to the back. The others' indexes shift too, but only one
        // element is selected, so no other id has to be followed.
        elements.erase(elements.begin() + index);
        if (toFront)
            elements.push_back(std::move(element));
        else
            elements.insert(elements.begin(), std::move(element));
        label["elements"] = std::move(elements);
        _state._commitLabelData(label);
        // An element with an id of its own keeps it, and the selection stays untouched. A new
        // index is set only after the commit, when it fits the committed order.
        if (!(moved == ids))
            _state.selectedIdsNotifier().set(moved);
        _state._resyncSelectedElementStyle(label, moved);
    });
}

void LabelPageCommands::_handleToolbarMmStep(LabelToolbarMmField field, int steps)
{
    guardedPageStep("size step", [&] {
        // At 8 pixels per millimetre, -3 steps make -3 × 0.5 × 8 = -12 pixels. The step is added
        // to each element's own value, so elements of different sizes are not made equal by it.
        const double step = steps * mmPerStep * labelPixelsPerMillimetre(_state._labelDataSnapshot());
        _state._updateSelectedElements([&](Json &element) {
            writeLabelToolbarFieldValue(element, field, labelToolbarFieldValue(element, field) + step);
        });
    });
}

// Gives the selected elements one common value, unlike a step, which adds to what each has.
void LabelPageCommands::_handleToolbarMmSetAbsolute(LabelToolbarMmField field, double millimetres, bool whileTyping)
{
    // An entry that is already infinite or not a number is dropped before it can reach the label.
    if (!std::isfinite(millimetres))
        return;
    guardedPageStep("size", [&] {
        // A huge typed value overflows to infinity here; the field's limits bring it back.
        const double value = millimetres * labelPixelsPerMillimetre(_state._labelDataSnapshot());
        _state._updateSelectedElements([&](Json &element) { writeLabelToolbarFieldValue(element, field, value); },
                                       whileTyping);
    });
}

// False means the nudge was not taken: text is being edited in place, nothing is selected or a
// distance is not finite. Otherwise the answer is that of the guarded step.
bool LabelPageCommands::_tryNudgeSelectionMm(double dxMm, double dyMm)
{
    if (LabelPreviewEditBridge::isInlineLabelTextEditing(_state.pageId())
        || _state.selectedIdsNotifier().value().isEmpty())
        return false;
    if (!std::isfinite(dxMm) || !std::isfinite(dyMm))
        return false;
    return guardedPageStep("nudge", [&] {
        const double pixelsPerMm = labelPixelsPerMillimetre(_state._labelDataSnapshot());
        _state._updateSelectedElements([&](Json &element) {
            // A missing x or y counts as 0. At 8 pixels per millimetre, a nudge of 1 mm takes an x
            // of 40 to 48.
            writeLabelToolbarFieldValue(element, LabelToolbarMmField::x,
                                        readNumber(element, "x", 0) + dxMm * pixelsPerMm);
            writeLabelToolbarFieldValue(element, LabelToolbarMmField::y,
                                        readNumber(element, "y", 0) + dyMm * pixelsPerMm);
        });
    });
}

void LabelPageCommands::_handleAddItem(const LabelEditAddItem &item)
{
    if (!isAddableKind(item.kind))
        return;
    // A missing path and an empty one are treated alike: no image element is made without a
    // picture.
    if (item.kind == LabelEditAddType::image && item.imagePath.value_or(QString()).isEmpty())
        return;
    NewLabelElementOptions options;
    options.picturePath = item.imagePath;
    options.imageInitialWidth = item.initialWidth;
    options.imageInitialHeight = item.initialHeight;
    _addElement(item.kind, options);
}

// A sticker is an image element with the sticker flag. It goes straight to _addElement, because
// _handleAddItem turns the stickers kind away.
void LabelPageCommands::_addStickerImageFromUrl(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return;
    NewLabelElementOptions options;
    options.picturePath = trimmed;
    options.isSticker = true;
    _addElement(LabelEditAddType::image, options);
}

void LabelPageCommands::_addElement(LabelEditAddType kind, const NewLabelElementOptions &given)
{
    guardedPageStep("add element", [&] {
        Json label = _state._labelDataOrDefault();
        // Checked before anything is built, so a full label stays as it is and nothing is
        // committed.
        if (!labelHasRoomForElements(label, 1)) {
            qWarning().noquote() << QStringLiteral("[LabelPage] no element added: the label holds the %1 elements a "
                                                   "label may hold")
                                        .arg(labelElementsMax);
            return;
        }
        Json elements = labelElementList(label);
        NewLabelElementOptions options = given;
        // Without a known canvas size the options keep the values they came with.
        if (const std::optional<QSizeF> size = labelCanvasSizeForNewElement(label)) {
            options.canvasWidth = size->width();
            options.canvasHeight = size->height();
        }
        // The new element is made from the list as it stands before the element joins it.
        Json element = createLabelElement(kind, elements, options);
        // Read before the element is moved into the list, because the id is still needed after the
        // commit to select it.
        const QString id = readText(element, "id");
        // The end of the list is the top layer, so a new element lies over the existing ones.
        elements.push_back(std::move(element));
        label["elements"] = std::move(elements);
        _state._commitLabelData(label);
        _state._focusSelectionOnNewElement(id);
    });
}
