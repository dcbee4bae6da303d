#pragma once

#include "canvas/canvas_label_document.h"
#include "canvas/element_id_set.h"
#include "canvas/pointer_double_click_detector.h"
#include "model/label_table_data.h"
#include "platform/observable.h"

#include <QHash>
#include <QObject>
#include <QPointF>
#include <QString>

#include <functional>
#include <optional>

// The rubber band: where the long press began and where the pointer is, in the inner frame.
struct BoxSelectBand {
    QPointF start;
    QPointF current;
    bool operator==(const BoxSelectBand &) const = default;
};

// The canvas's holders that the content host keeps up to date.
struct CanvasContentHolders {
    StateHolder<ElementIdSet> &selectedIds;
    StateHolder<std::optional<BoxSelectBand>> &boxSelect;
    StateHolder<std::optional<QString>> &inlineEditingId;
};

// Owns what the canvas has selected, the rubber band's start and the inline edit, and answers for the
// element views: presses on an element (double clicks, table cell presses) arrive here. It never commits;
// it changes table cell selections in place where stated and raises the data version.
class CanvasContentHost : public QObject {
    Q_OBJECT
public:
    // The table-cell pointer handler of the canvas: (table id, point in the table's pixels, Ctrl, Shift).
    using TableCellPointer = std::function<void(const QString &, QPointF, bool, bool)>;

    CanvasContentHost(CanvasLabelDocument &document, CanvasContentHolders holders, QObject *parent = nullptr);

    void setTableCellPointer(TableCellPointer handler) { _tableCellPointer = std::move(handler); }

    const ElementIdSet &selection() const { return _holders.selectedIds.value(); }
    const std::optional<QString> &inlineEditingId() const { return _holders.inlineEditingId.value(); }
    const std::optional<TableCell> &inlineEditingCell() const { return _inlineEditingCell; }
    const std::optional<BoxSelectBand> &boxSelectBand() const { return _holders.boxSelect.value(); }

    // Replaces the selection; closes an inline edit of anything but that one element and clears the cell
    // selection of every table that leaves it.
    void setSelection(const ElementIdSet &ids);
    void setBoxSelectStart(QPointF innerPoint);
    void setBoxSelectCurrent(QPointF innerPoint);
    // Ends the rubber band with the ids it took (or none, to clear).
    void setBoxSelectEnd(const ElementIdSet &ids);

    // Starts the in-place editor of a text, time or serial-number element (not a locked one); a serial
    // number whose shown text spans lines is only selected.
    void requestInlineTextEdit(const QString &id);
    // Starts the in-place editor of a table cell; the anchor of a merged region is edited.
    void requestInlineTableCellEdit(const QString &id, int row, int column);
    void finishInlineTextEdit();

    // A press that lands on an element's own box, at a point in the element's unscaled pixels: the
    // table's cell press, and the double click of text-like elements and table cells, told by the presses' own
    // times (`pressedAtMs`, the event's timestamp) however late they are handled.
    void pressOnElement(const QString &id, QPointF localPoint, Qt::MouseButtons buttons, QPointF windowPosition,
                        Qt::KeyboardModifiers modifiers, qint64 pressedAtMs);

    // Tells the program's selected-element style what is selected.
    void notifyProviderOfSelection(const ElementIdSet &ids);

private:
    void clearCellInteractionOfTablesExcept(const QString &id);
    void openInlineEdit(const QString &id, std::optional<QString> editingId, std::optional<TableCell> cell);
    void cellDoubleTap(const QString &id, QPointF localPoint);

    CanvasLabelDocument &_document;
    CanvasContentHolders _holders;
    std::optional<QPointF> _boxSelectStart;
    std::optional<TableCell> _inlineEditingCell;
    QHash<QString, LabelPointerDoubleClickDetector> _doubleClickDetectors;
    TableCellPointer _tableCellPointer;
};
