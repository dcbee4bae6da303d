#include "elements/label_element_paint.h"

#include "elements/element_raster_cache.h"
#include "elements/label_barcode_element.h"
#include "elements/label_image_element.h"
#include "elements/label_picture_store.h"
#include "elements/label_qrcode_element.h"
#include "elements/label_shape_element.h"
#include "elements/label_table_element.h"
#include "elements/label_text_like_paint.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_guard.h"
#include "model/map_readers.h"

#include <QDebug>
#include <QMutex>
#include <QPainter>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

using ElementPainter = void (*)(QPainter &, const Json &, const ElementPaintOptions &);

void paintShape(QPainter &painter, const Json &element, const ElementPaintOptions &)
{
    paintLabelShapeElement(painter, element);
}

void paintImage(QPainter &painter, const Json &element, const ElementPaintOptions &options)
{
    paintLabelImageElement(painter, element, options.liveImageAdjustment);
}

void paintTable(QPainter &painter, const Json &element, const ElementPaintOptions &options)
{
    paintLabelTableElement(painter, element, options.selected,
                           options.inlineEditing ? options.editingTableCell : std::nullopt);
}

void paintTextLike(QPainter &painter, const Json &element, const ElementPaintOptions &options)
{
    paintLabelTextLikeElement(painter, element, options.inlineEditing);
}

void paintBarcode(QPainter &painter, const Json &element, const ElementPaintOptions &options)
{
    LabelBarcodeElement::paint(painter, element, options.codeModules);
}

void paintQrCode(QPainter &painter, const Json &element, const ElementPaintOptions &options)
{
    LabelQrCodeElement::paint(painter, element, options.codeModules);
}

// Text and codes stay inside their padded box; only antialiased edges reach past it.
qreal edgeReach(const Json &)
{
    return 2;
}

// How far past its box a shape can draw: miter joins at the triangle's apex reach twice the stroke width
// beyond the outline, which sits 8 px in.
qreal shapeReach(const Json &element)
{
    return std::max(0.0, 2 * readNumber(element, "strokeWidth", 2) - 8) + 2;
}

qreal tableReach(const Json &element)
{
    return std::max(0.0, readNumber(element, "tableBorderWidth", 2)) + 2;
}

using ReachPastBox = qreal (*)(const Json &);
using CostlyToDraw = bool (*)(const Json &);

struct KindPainter {
    ElementKind kind;
    ElementPainter paint;
    // Set for kinds whose look depends only on their map and the paint options, never on where the box
    // stands, its id or the clock: they are drawn through the raster cache.
    ReachPastBox cachedWithReach = nullptr;
    // Set for cached kinds that a view may draw on a worker thread (costlyDrawnLater).
    CostlyToDraw costly = nullptr;
};

// In the order of ElementKind; a kind without a painter is stored but not drawn.
constexpr KindPainter kindPainters[] = {
    {ElementKind::Text, paintTextLike, edgeReach},
    {ElementKind::TextBox, paintTextLike, edgeReach},
    {ElementKind::Time, paintTextLike}, // follows the clock
    {ElementKind::SerialNumber, paintTextLike, edgeReach},
    {ElementKind::Barcode, paintBarcode, edgeReach},
    {ElementKind::QrCode, paintQrCode, edgeReach},
    {ElementKind::Image, paintImage},
    {ElementKind::Shape, paintShape, shapeReach},
    {ElementKind::Table, paintTable, tableReach, labelTableElementCostly},
    {ElementKind::Unknown, nullptr},
};

static_assert(rowsFollowElementKinds(kindPainters));

// A `type` that is not text draws nothing, like an unknown one.
ElementKind kindToPaint(const Json &element)
{
    return elementKindOfValue(findMapValue(element, "type"));
}

// Strokes, caps and borders may reach a little past the box; the margin is generous so that nothing
// that shows is ever skipped.
constexpr qreal overdrawMargin = 64;

// True when the element's box lies wholly outside `visible` (device pixels), so painting it would be
// wasted (a zoomed-in canvas shows only a few of a label's elements).
bool outsideArea(const QTransform &toDevice, const QRectF &visible, const QSizeF &box)
{
    const qreal margin = overdrawMargin + std::max(box.width(), box.height()) * 0.1;
    const QRectF reach = toDevice.mapRect(QRectF(QPointF(0, 0), box).adjusted(-margin, -margin, margin, margin));
    return !reach.intersects(visible);
}

// The same for what the painter can show: its device within its clip.
bool outsideVisibleArea(const QPainter &painter, const QSizeF &box)
{
    const QPaintDevice *device = painter.device();
    if (!device)
        return false;
    const QTransform toDevice = painter.combinedTransform();
    QRectF visible(0, 0, device->width(), device->height());
    if (painter.hasClipping())
        visible &= toDevice.mapRect(painter.clipBoundingRect());
    return outsideArea(toDevice, visible, box);
}

// The element as the options' unchanging map holds it, when the two are equal.
std::shared_ptr<const Json> unchangingElement(const Json &element, const ElementPaintOptions &options)
{
    const std::shared_ptr<const Json> &unchanging = options.unchangingCopy;
    return unchanging && (unchanging.get() == &element || *unchanging == element) ? unchanging : nullptr;
}

// The look key of a map nobody changes, kept while the map lives: a table of thousands of cells takes
// several times longer to digest than to compare, on every paint.
QByteArray unchangingElementLookKey(const std::shared_ptr<const Json> &element)
{
    static QMutex mutex;
    static std::vector<std::pair<std::weak_ptr<const Json>, QByteArray>> kept;
    const QMutexLocker lock(&mutex);
    std::erase_if(kept, [](const auto &entry) { return entry.first.expired(); });
    for (const auto &[map, key] : kept)
        if (map.lock() == element)
            return key;
    return kept.emplace_back(element, elementLookKey(*element)).second;
}

// An element under its in-place editor looks otherwise than at rest (a text hides its text under the editor, a
// table the edited cell's): the two never share a kept picture.
QByteArray lookKey(QByteArray key, const ElementPaintOptions &options)
{
    key.append(options.selected ? 'S' : 's');
    if (!options.inlineEditing)
        return key;
    key.append('E');
    if (options.editingTableCell)
        key.append(QByteArray::number(options.editingTableCell->row) + ','
                   + QByteArray::number(options.editingTableCell->col));
    return key;
}

class PainterStateKeeper {
public:
    explicit PainterStateKeeper(QPainter &painter) : _painter(painter) { _painter.save(); }
    ~PainterStateKeeper() { _painter.restore(); }

private:
    QPainter &_painter;
};

} // namespace

bool labelElementDrawnOnCanvas(const Json &element)
{
    return elementKindTraits(kindToPaint(element)).drawnOnCanvas;
}

QSizeF labelElementBoxSize(const Json &element)
{
    return labelElementDrawBox(element).size();
}

bool paintLabelElement(QPainter &painter, const Json &element, const ElementPaintOptions &options)
{
    const KindPainter &row = kindPainters[std::size_t(kindToPaint(element))];
    if (!row.paint)
        return false;
    PainterStateKeeper keeper(painter);
    return guardedLabelStep(
        QStringLiteral("LabelElementPaint"), QStringLiteral("skipped element"),
        [&] {
            const QSizeF box = labelElementBoxSize(element);
            if (outsideVisibleArea(painter, box))
                return;
            const auto paint = [&](QPainter &target) { row.paint(target, element, options); };
            // Codes on whole device pixels are placed by the device's own pixels, never copied from a picture.
            const bool cached = row.cachedWithReach
                                && !(elementKindTraits(row.kind).code
                                     && options.codeModules == SymbolModuleGrid::WholeDevicePixels);
            if (!cached) {
                paint(painter);
                return;
            }
            const bool costly = row.costly && row.costly(element);
            const std::shared_ptr<const Json> unchanging = costly ? unchangingElement(element, options) : nullptr;
            const QByteArray key =
                lookKey(unchanging ? unchangingElementLookKey(unchanging) : elementLookKey(element), options);
            const qreal reach = row.cachedWithReach(element);
            if (options.costlyDrawnLater && costly) {
                // The worker reads a map nobody changes while it draws: the view's own may change meanwhile.
                const auto makePaint = [&]() -> std::function<void(QPainter &)> {
                    const std::shared_ptr<const Json> drawn =
                        unchanging ? unchanging : std::make_shared<const Json>(element);
                    return [drawn, options = options, paint = row.paint](QPainter &target) {
                        paint(target, *drawn, options);
                    };
                };
                const auto ready = [] { LabelPictureStore::instance().announceSettled(QString()); };
                if (paintThroughRasterCacheLater(painter, key, box, reach, makePaint, ready,
                                                 options.turnedFromKeptPicture)
                    != KeptPictureShown::NotKept)
                    return;
            }
            if (!paintThroughRasterCache(painter, key, box, reach, paint, options.turnedFromKeptPicture))
                paint(painter);
        },
        LabelProblemRepeat::onceUntilAnother);
}
