#pragma once

#include "canvas/canvas_content_host.h"
#include "canvas/canvas_label_document.h"
#include "elements/label_inline_editor_base.h"

#include <QObject>
#include <QRectF>
#include <QTransform>

#include <functional>
#include <optional>

class QGraphicsProxyWidget;
class QGraphicsView;

// Shows the in-place editor of the element (or table cell) the content host marks as inline-editing, over
// that element on the canvas area: a transparent graphics view holds the editor through a proxy turned
// and scaled like the element and sheared like its italic text, so the caret sits where the text is drawn.
// Typing redraws the canvas; leaving the editor (a click elsewhere, Escape) commits once through the page's
// commit and ends the edit; Tab and Shift+Tab in a table cell commit it and edit the next or the previous cell;
// a change of selection that ends the edit commits it too. Only a label map handed over anew (`discard`) removes
// the editor without a commit, as the canvas then shows that map.
class CanvasInlineEditorOverlay : public QObject {
    Q_OBJECT
public:
    // Element pixels to canvas-area coordinates, or none for an id without an element.
    using ElementToArea = std::function<std::optional<QTransform>(const QString &)>;

    CanvasInlineEditorOverlay(CanvasLabelDocument &document, CanvasContentHost &content, QWidget &area,
                              ElementToArea elementToArea, QObject *parent = nullptr);
    ~CanvasInlineEditorOverlay() override;

    // Opens, replaces or removes the editor to match the host's inline edit.
    void sync();
    // Follows the element after a change of view, drag offset or element map.
    void follow();
    // Removes the editor without a commit (its element map is about to be replaced).
    void discard();
    // Commits what the open editor shows and ends the edit, as leaving it does; nothing without one.
    void commitOpenEditor();
    // The editor on show, or none.
    QWidget *editor() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct OpenEditor {
        QString id;
        std::optional<TableCell> cell;
        QGraphicsView *view = nullptr;
        QGraphicsProxyWidget *proxy = nullptr;
        QWidget *editor = nullptr;
        InlineEditorControl *control = nullptr;
        int generation = 0;
    };

    void open(const QString &id, const std::optional<TableCell> &cell);
    void close();
    // Commits the open cell editor and opens the one of the next cell (or the previous one), if there is one.
    void moveToNeighbourCell(bool forward);
    bool isCurrent(int generation) const { return _open && _open->generation == generation; }
    // The editor's box in element pixels and the shear of the text it edits.
    std::optional<std::pair<QRectF, QTransform>> placeEditor(Json &element);

    CanvasLabelDocument &_document;
    CanvasContentHost &_content;
    QWidget &_area;
    ElementToArea _elementToArea;
    std::optional<OpenEditor> _open;
    int _generation = 0;
};
