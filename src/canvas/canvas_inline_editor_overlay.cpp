#include "canvas/canvas_inline_editor_overlay.h"

#include "canvas/canvas_diagnostics.h"
#include "elements/label_canvas_inline_text_editor.h"
#include "elements/label_table_cell_inline_editor.h"
#include "elements/label_text_like_elements.h"
#include "elements/label_text_like_paint.h"
#include "elements/table_cell_edit.h"
#include "model/element_map.h"
#include "model/label_italic_slant.h"
#include "model/label_table_data.h"

#include <QApplication>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>

#include <cmath>

CanvasInlineEditorOverlay::CanvasInlineEditorOverlay(CanvasLabelDocument &document, CanvasContentHost &content,
                                                     QWidget &area, ElementToArea elementToArea, QObject *parent)
    : QObject(parent), _document(document), _content(content), _area(area), _elementToArea(std::move(elementToArea))
{
}

CanvasInlineEditorOverlay::~CanvasInlineEditorOverlay()
{
    discard();
}

QWidget *CanvasInlineEditorOverlay::editor() const
{
    return _open ? _open->editor : nullptr;
}

void CanvasInlineEditorOverlay::sync()
{
    if (_open && (_content.inlineEditingId() != _open->id || _content.inlineEditingCell() != _open->cell)) {
        // The edit ended without the editor (Escape clears the selection, another element was chosen): the
        // text it shows is committed as leaving it does, so that the label holds what the canvas shows. The
        // commit may already have closed it, and opened the next one.
        const int generation = _open->generation;
        commitOpenEditor();
        if (isCurrent(generation))
            close();
    }
    const std::optional<QString> &editingId = _content.inlineEditingId();
    if (editingId && !_open)
        open(*editingId, _content.inlineEditingCell());
    follow();
}

void CanvasInlineEditorOverlay::discard()
{
    close();
}

void CanvasInlineEditorOverlay::commitOpenEditor()
{
    if (_open)
        _open->control->commitAndFinish();
}

void CanvasInlineEditorOverlay::open(const QString &id, const std::optional<TableCell> &cell)
{
    Json *element = labelElementInLabel(_document.label(), id);
    if (!element)
        return;
    const int generation = ++_generation;
    InlineEditorActions actions;
    actions.layoutChanged = [this, generation] {
        if (isCurrent(generation))
            _document.raiseDataVersion();
    };
    actions.finish = [this, generation] {
        if (isCurrent(generation))
            _content.finishInlineTextEdit();
    };
    // The element is looked up anew by every action: the map may have been reshaped since the editor opened.
    QWidget *editor = nullptr;
    InlineEditorControl *control = nullptr;
    const bool made = guardCanvasStep(QStringLiteral("in-place editor not opened"), [&] {
        if (cell) {
            const std::optional<TableCellEditorPlacement> placement =
                tableCellEditorPlacement(*element, cell->row, cell->col);
            if (!placement)
                return;
            actions.commit = [this, generation, id, cell = *cell](const QString &text) {
                if (!isCurrent(generation))
                    return;
                if (Json *table = labelElementInLabel(_document.label(), id)) {
                    storeTableCellText(*table, cell.row, cell.col, text);
                    _document.changed();
                }
            };
            actions.styleChanged = [this, generation] {
                if (isCurrent(generation))
                    _document.changed();
            };
            auto *cellEditor = new LabelTableCellInlineEditor(placement->text, placement->style.text,
                                                              tableCellTextAlignment(placement->style.align), *element,
                                                              cell->row, cell->col, std::move(actions));
            editor = cellEditor;
            control = cellEditor;
        } else {
            const LabelTextLikeEditorPlacement placement = labelTextLikeEditorPlacement(*element);
            actions.commit = [this, generation, id](const QString &text) {
                if (!isCurrent(generation))
                    return;
                if (Json *current = labelElementInLabel(_document.label(), id)) {
                    commitLabelTextLikeInlineEdit(*current, text);
                    _document.changed();
                }
            };
            actions.styleChanged = [this, generation, id] {
                if (!isCurrent(generation))
                    return;
                if (Json *current = labelElementInLabel(_document.label(), id)) {
                    labelTextLikeInlineStyleChanged(*current);
                    _document.changed();
                }
            };
            auto *textEditor = new LabelCanvasInlineTextEditor(labelTextLikeShownText(*element), placement.style,
                                                               placement.align, *element, std::move(actions));
            editor = textEditor;
            control = textEditor;
        }
    });
    if (!made || !editor)
        return;

    auto *view = new QGraphicsView(&_area);
    view->setFrameShape(QFrame::NoFrame);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    view->setStyleSheet(QStringLiteral("background: transparent"));
    view->viewport()->setAutoFillBackground(false);
    view->setBackgroundBrush(Qt::NoBrush);
    view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    auto *scene = new QGraphicsScene(view);
    view->setScene(scene);
    QGraphicsProxyWidget *proxy = scene->addWidget(editor);
    editor->installEventFilter(this);
    _open = OpenEditor{id, cell, view, proxy, editor, control, generation};
    follow();
    view->show();
    view->setFocus(Qt::OtherFocusReason);
    // At once, while the press that asked for the editor is handled: keys already waiting behind it are the edit's.
    control->takeFocus();
}

void CanvasInlineEditorOverlay::close()
{
    if (!_open)
        return;
    // Forgotten first, so that the focus leaving the hidden editor commits nothing.
    const OpenEditor closing = *std::exchange(_open, std::nullopt);
    closing.editor->removeEventFilter(this);
    // An editor that held the keyboard hands it back to the canvas: hidden with it, the keyboard would go on to
    // whatever follows it in the order of Tab (a field of the panel, which would take the label's Ctrl+Z).
    if (const QWidget *focused = QApplication::focusWidget();
        focused && (closing.view->isAncestorOf(focused) || focused == closing.view))
        _area.setFocus(Qt::OtherFocusReason);
    closing.proxy->hide();
    closing.view->hide();
    closing.view->deleteLater();
}

std::optional<std::pair<QRectF, QTransform>> CanvasInlineEditorOverlay::placeEditor(Json &element)
{
    if (_open->cell) {
        const std::optional<TableCellEditorPlacement> placement =
            tableCellEditorPlacement(element, _open->cell->row, _open->cell->col);
        if (!placement)
            return std::nullopt;
        return std::pair(placement->area, labelItalicSlantTransform(placement->style.italic, placement->area));
    }
    const LabelTextLikeEditorPlacement placement = labelTextLikeEditorPlacement(element);
    auto &field = static_cast<LabelCanvasInlineTextEditor &>(*_open->editor);
    field.placeInArea(placement.area);
    return std::pair(QRectF(field.geometry()), labelItalicSlantTransform(placement.slanted, placement.area));
}

void CanvasInlineEditorOverlay::follow()
{
    if (!_open)
        return;
    Json *element = labelElementInLabel(_document.label(), _open->id);
    const std::optional<QTransform> toArea = _elementToArea(_open->id);
    if (!element || !toArea)
        return;
    const std::optional<std::optional<std::pair<QRectF, QTransform>>> placed =
        guardCanvasDrawing(QStringLiteral("in-place editor not placed"), [&] { return placeEditor(*element); });
    if (!placed || !*placed)
        return;
    const auto &[box, shear] = **placed;
    const QSizeF size(std::ceil(box.width()), std::ceil(box.height()));
    _open->proxy->setPos(0, 0);
    _open->proxy->resize(size);
    const QTransform toScene = QTransform::fromTranslate(box.left(), box.top()) * shear * *toArea;
    _open->proxy->setTransform(toScene);
    const QRect bounds = toScene.mapRect(QRectF(QPointF(), size)).toAlignedRect().adjusted(-2, -2, 2, 2);
    _open->view->setSceneRect(bounds);
    _open->view->setGeometry(bounds);
}

bool CanvasInlineEditorOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (!_open || watched != _open->editor || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto &key = static_cast<const QKeyEvent &>(*event);
    // Escape ends the edit as leaving the editor does: the text typed is kept and committed.
    if (key.key() == Qt::Key_Escape) {
        _area.setFocus(Qt::OtherFocusReason);
        return true;
    }
    // In a table, Tab and Shift+Tab go on to the next or the previous cell; a cell never takes a tab.
    if (_open->cell && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)) {
        moveToNeighbourCell(key.key() == Qt::Key_Tab && !(key.modifiers() & Qt::ShiftModifier));
        return true;
    }
    // Out of a text, Tab ends the edit on the canvas, which shows that it holds the keyboard; the next Tab goes on
    // from there.
    if (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab) {
        _area.setFocus(Qt::TabFocusReason);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void CanvasInlineEditorOverlay::moveToNeighbourCell(bool forward)
{
    const QString id = _open->id;
    const Json *table = labelElementInLabel(_document.label(), id);
    const std::optional<TableCell> next =
        table ? tableReadRegions(*table).neighbourAnchor(*_open->cell, forward) : std::nullopt;
    // Past the last cell, or before the first, the edit ends.
    _open->control->commitAndFinish();
    if (next)
        _content.requestInlineTableCellEdit(id, next->row, next->col);
    else
        _area.setFocus(Qt::TabFocusReason);
}
