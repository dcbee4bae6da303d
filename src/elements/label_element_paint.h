#pragma once

#include "elements/label_symbol_generator.h"
#include "model/image_bcs_live_thumb.h"
#include "model/label_json.h"
#include "model/label_table_data.h"

#include <QSizeF>

#include <memory>
#include <optional>

class QPainter;

// What the place that shows an element knows about it beyond its map.
struct ElementPaintOptions {
    // The element belongs to the canvas selection (a table then shows its selected cells).
    bool selected = false;
    // The element is edited in place; the in-place editor draws what lies under it.
    bool inlineEditing = false;
    // The table cell under the in-place editor, used only while inlineEditing is true.
    std::optional<TableCell> editingTableCell;
    // Brightness, contrast and saturation of this image element while its sliders are dragged.
    std::optional<ImageBcsLiveThumb> liveImageAdjustment;
    // A turned element may be drawn from a kept picture of it as turned, placed to within 1/8 px as upright
    // ones always are: a screen shows no difference. Outputs that print leave it off, so their turned
    // elements keep their exact placement.
    bool turnedFromKeptPicture = false;
    // An element that takes longer to draw than a frame (a table of thousands of cells), and that is not kept as
    // a picture for this view yet, is drawn into its kept picture on a worker thread, and nothing is drawn for it
    // meanwhile: LabelPictureStore::pictureSettled tells when to repaint. For a view's first look at a label;
    // outputs leave it off and draw every element in their one paint.
    bool costlyDrawnLater = false;
    // A map that may equal the element and never changes (the view's element as its tab stores it). Where it
    // equals an element that takes longer to draw than a frame, its look key is kept rather than digested
    // anew on every paint, and the worker that draws the element later reads it instead of a copy of its own.
    std::shared_ptr<const Json> unchangingCopy;
    // How code modules meet the device: print jobs draw them on the printer's whole dots.
    SymbolModuleGrid codeModules = SymbolModuleGrid::AreaFraction;
};

// The box a painter draws the element into: its width and height in canvas px, or its type's default size
// (labelElementDrawBox of model/element_map.h, at the origin).
QSizeF labelElementBoxSize(const Json &element);

// Paints one element map into its own unrotated box with the origin at (0, 0) and the size of
// labelElementBoxSize(element); the caller places the box (position, rotation, fit, offsets). The canvas,
// the export and the thumbnails all paint through here, so what the user sees is what prints.
// Elements wholly outside the painter's device and clip are skipped. Returns false when the element was not
// painted for its own sake: a type this program does not draw, or a key of the wrong JSON kind (reported as
// one "[LabelElementPaint]" console line). The painter's state is left as it was.
// Whether the editor canvas draws the element's type (it draws every type this program draws but the
// text box "rect").
bool labelElementDrawnOnCanvas(const Json &element);

bool paintLabelElement(QPainter &painter, const Json &element, const ElementPaintOptions &options);

