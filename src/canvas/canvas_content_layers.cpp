/*
 * Draws the label box and its elements by way of up to two kept pictures, so that a pan or a drag
 * need not paint everything again. At rest one picture holds the box and the elements. During a
 * drag the span of elements that moves is painted directly, between a picture of what lies below
 * it and one of what lies above. A picture is reused while its scene key and element range match
 * and panShift can place it; the pan and the drag offset are left out of the key because they are
 * handled in these other ways.
 */
#include "canvas/canvas_content_layers.h"

#include "canvas/canvas_diagnostics.h"
#include "elements/label_box_painter.h"
#include "elements/label_element_paint.h"
#include "model/element_map.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"
#include "platform/brand_palette.h"
#include "platform/picture_memory.h"

#include <QDataStream>
#include <QIODevice>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

// How far past the canvas area the kept pictures reach, so that a pan need not draw them again.
constexpr int layerMargin = 256;
constexpr QRgb selectionFrameColour = brand::blue;
constexpr qreal selectionFrameWidth = 1.5;
constexpr qreal selectionFrameRadius = 2;

// Gives null when the entry is missing or is not an array; callers treat both as a label without
// elements.
const Json *elementList(const Json &label)
{
    const Json *elements = findMapValue(label, "elements");
    return elements && elements->is_array() ? elements : nullptr;
}

// Must agree with the test for the shift in paintOneElement. An element shifted there but not
// counted here would be drawn into a kept picture, whose key knows nothing of the drag offset, and
// would stay behind the pointer.
bool movesWithDrag(const Json &element, const QString &id, const CanvasContentScene &scene)
{
    return scene.selection.contains(id) && !labelElementIsLocked(&element);
}

void paintSelectionFrame(QPainter &painter, const QSizeF &box)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgba(selectionFrameColour), selectionFrameWidth));
    painter.setBrush(Qt::NoBrush);
    // Half the pen width, 0.75, keeps the whole stroke inside the box. The radius shrinks with it
    // to 1.25, so that the outer edge of the stroke is rounded by the full 2.
    const qreal inset = selectionFrameWidth / 2;
    painter.drawRoundedRect(QRectF(QPointF(0, 0), box).adjusted(inset, inset, -inset, -inset),
                            selectionFrameRadius - inset, selectionFrameRadius - inset);
    painter.restore();
}

// The element at the same place in the tab's list (`tabElements`, of scene.tabLabel), which never changes.
std::shared_ptr<const Json> tabElementAt(const CanvasContentScene &scene, const Json *tabElements, qsizetype index)
{
    if (!tabElements || index >= qsizetype(tabElements->size()))
        return nullptr;
    // Shares ownership of the whole tab label while pointing at one element in it, so the element
    // stays valid for as long as the pointer is held.
    return std::shared_ptr<const Json>(scene.tabLabel, &(*tabElements)[std::size_t(index)]);
}

void paintOneElement(QPainter &painter, const Json &element, qsizetype index, const CanvasContentScene &scene,
                     const Json *tabElements)
{
    if (!labelElementIsShown(element) || !labelElementDrawnOnCanvas(element))
        return;
    const QString id = labelElementId(element, index);
    const bool selected = scene.selection.contains(id);
    const QPointF shift = selected && !labelElementIsLocked(&element) ? scene.dragOffset : QPointF();
    // The drag offset is added in the same label box pixels as x and y; a missing coordinate
    // counts as 0.
    const QPointF position(readNumber(element, "x", 0) + shift.x(), readNumber(element, "y", 0) + shift.y());
    const QSizeF box = labelElementBoxSize(element);
    // The view's quarter turns are taken off the element's own rotation: 30 degrees under one
    // quarter turn gives -60. The turn is made about the centre of the box, hence the two
    // translations around it.
    const double angle = labelElementRotation(element) - scene.geometry.quarterTurns * 90.0;

    ElementPaintOptions options;
    options.selected = selected;
    options.inlineEditing = scene.inlineEditingId == id;
    options.editingTableCell = options.inlineEditing ? scene.inlineEditingCell : std::nullopt;
    if (scene.liveImageAdjustment && scene.liveImageAdjustment->id() == id)
        options.liveImageAdjustment = scene.liveImageAdjustment;
    options.turnedFromKeptPicture = true;
    options.costlyDrawnLater = scene.costlyElementsLater;
    options.unchangingCopy = tabElementAt(scene, tabElements, index);

    painter.save();
    painter.translate(position);
    if (angle != 0) {
        painter.translate(box.width() / 2, box.height() / 2);
        painter.rotate(angle);
        painter.translate(-box.width() / 2, -box.height() / 2);
    }
    paintLabelElement(painter, element, options);
    if (selected)
        paintSelectionFrame(painter, box);
    painter.restore();
}

} // namespace

void paintCanvasElements(QPainter &painter, const CanvasContentScene &scene, qsizetype from, qsizetype to)
{
    const Json *elements = elementList(*scene.label);
    if (!elements)
        return;
    const Json *tabElements = scene.tabLabel ? elementList(*scene.tabLabel) : nullptr;
    painter.save();
    // Combined with the transform the painter already has, because a kept picture's painter comes
    // here moved by the layer margin.
    painter.setTransform(scene.geometry.boxToArea(), true);
    for (qsizetype i = std::max<qsizetype>(from, 0); i < std::min<qsizetype>(to, qsizetype(elements->size())); ++i) {
        const Json &element = (*elements)[std::size_t(i)];
        // Entries that are not objects are skipped but still counted, so the index handed on stays
        // the place in the full list, which the id and the tab's copy are looked up by.
        if (!element.is_object())
            continue;
        // Guarded one by one, so that the failure is reported with the element's own index.
        guardCanvasDrawing(QStringLiteral("element %1 not drawn").arg(i),
                           [&] { paintOneElement(painter, element, i, scene, tabElements); });
    }
    painter.restore();
}

// Whatever alters the pixels of a kept picture must be written here, or a stale one is shown. The
// selection belongs to it because the selection frames are drawn into the pictures.
QByteArray CanvasContentLayers::sceneKey(const CanvasContentScene &scene)
{
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    const CanvasFit &fit = scene.geometry.fit;
    out << fit.viewportW << fit.viewportH << fit.fitW << fit.fitH << fit.labelDisplayW << fit.labelDisplayH
        << fit.topInset << fit.viewFactor << scene.geometry.hOffsetMm << scene.geometry.vOffsetMm
        << scene.geometry.quarterTurns << scene.geometry.view.scale << scene.areaSize << scene.devicePixelRatio
        << scene.contentVersion << scene.selection.ids() << scene.inlineEditingId.value_or(QString())
        << bool(scene.inlineEditingId);
    if (scene.inlineEditingCell)
        out << scene.inlineEditingCell->row << scene.inlineEditingCell->col;
    if (const auto &live = scene.liveImageAdjustment)
        out << live->id() << live->brightness() << live->contrast() << live->saturation();
    return key;
}

// Tells how far a kept picture must be moved to serve the present pan, or nothing when it has to
// be drawn again. Valid only after the keys have been found equal, since it compares the pan alone
// and not the zoom or the turns.
std::optional<QPointF> CanvasContentLayers::panShift(const Layer &layer, const CanvasContentScene &scene)
{
    const LabelCanvasState &now = scene.geometry.view;
    const QPointF innerShift(now.panX - layer.renderedView.panX, now.panY - layer.renderedView.panY);
    const QPointF shift = rotateQuarterTurns(innerShift, scene.geometry.quarterTurns);
    const QPointF device = shift * scene.devicePixelRatio;
    // A shift by part of a device pixel would resample the picture and blur it. At a ratio of 1.5
    // a pan of 2 is 3 device pixels and passes, while a pan of 1 is 1.5 and forces a new drawing.
    const auto whole = [](double value) { return std::abs(value - std::round(value)) < 1e-6; };
    if (!whole(device.x()) || !whole(device.y()))
        return std::nullopt;
    // With the margin of 256, a shift of 200 puts the left edge at -56 and still covers the area;
    // one of 300 puts it at 44 and would leave a bare strip.
    const QRectF covered(layer.areaOrigin + shift, QSizeF(layer.image.deviceIndependentSize()));
    if (!covered.contains(QRectF(QPointF(0, 0), QSizeF(scene.areaSize))))
        return std::nullopt;
    return shift;
}

void CanvasContentLayers::drawLayer(QPainter &painter, Layer &layer, const CanvasContentScene &scene,
                                    const QByteArray &key, Range range)
{
    // The lower layer goes on even with an empty range, as when the first element is dragged,
    // because it also carries the label box.
    if (range.from >= range.to && !range.withLabelBox)
        return;
    std::optional<QPointF> shift = layer.key == key && layer.range == range ? panShift(layer, scene) : std::nullopt;
    if (!shift) {
        const qreal dpr = scene.devicePixelRatio;
        // An area of 800 by 600 at a ratio of 2 takes (800 + 512) * 2 = 2624 by (600 + 512) * 2 =
        // 2224 pixels.
        const QSize pixels = (scene.areaSize + QSize(2 * layerMargin, 2 * layerMargin)) * dpr;
        // The picture's memory is kept from one drawing to the next: fresh pages cost more than clearing, and
        // are taken whole at once.
        if (layer.image.size() != pixels) {
            layer.image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            mapPictureMemoryForWriting(layer.image.bits(), layer.image.sizeInBytes());
        }
        layer.image.setDevicePixelRatio(dpr);
        // Needed because the memory is reused: the last drawing would otherwise show through
        // wherever the new one paints nothing.
        layer.image.fill(Qt::transparent);
        layer.areaOrigin = QPointF(-layerMargin, -layerMargin);
        layer.renderedView = scene.geometry.view;
        layer.range = range;
        layer.key = key;
        QPainter offscreen(&layer.image);
        offscreen.translate(layerMargin, layerMargin);
        if (range.withLabelBox) {
            offscreen.save();
            offscreen.setTransform(scene.geometry.boxToArea(), true);
            paintLabelBox(offscreen, *scene.label,
                          QSizeF(scene.geometry.fit.labelDisplayW, scene.geometry.fit.labelDisplayH));
            offscreen.restore();
        }
        paintCanvasElements(offscreen, scene, range.from, range.to);
        shift = QPointF();
    }
    painter.drawImage(layer.areaOrigin + *shift, layer.image);
}

void CanvasContentLayers::paint(QPainter &painter, const CanvasContentScene &scene)
{
    const Json *elements = elementList(*scene.label);
    const qsizetype count = elements ? qsizetype(elements->size()) : 0;
    // The elements a drag moves, from the first to the last in drawing order, are drawn live.
    qsizetype firstMoving = count;
    // These starting values mean that nothing moves; the loop runs only while there is a drag
    // offset.
    qsizetype lastMoving = -1;
    if (!scene.dragOffset.isNull() && elements) {
        for (qsizetype i = 0; i < count; ++i) {
            const Json &element = (*elements)[std::size_t(i)];
            try {
                if (element.is_object() && movesWithDrag(element, labelElementId(element, i), scene)) {
                    firstMoving = std::min(firstMoving, i);
                    lastMoving = i;
                }
            } catch (const LabelDataTypeError &) {
                // Drawn (or skipped) with the others; the element painter reports it.
            }
        }
    }
    const QByteArray key = sceneKey(scene);
    if (lastMoving < 0) {
        drawLayer(painter, _below, scene, key, {0, count, true});
        // An empty key matches no scene, so the next drag draws the upper picture anew.
        _above.key.clear();
        return;
    }
    // With six elements of which 2 and 4 move, the lower picture holds 0 and 1, elements 2 to 4
    // are painted live and the upper picture holds 5. Element 3 is painted live though it stays
    // put, as it must lie between the two. Later frames of the drag find both pictures unchanged
    // and repaint only the middle.
    drawLayer(painter, _below, scene, key, {0, firstMoving, true});
    paintCanvasElements(painter, scene, firstMoving, lastMoving + 1);
    drawLayer(painter, _above, scene, key, {lastMoving + 1, count, false});
}
