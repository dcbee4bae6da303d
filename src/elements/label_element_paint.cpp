#include "elements/label_element_paint.h"

#include "elements/label_image_element.h"
#include "elements/label_qrcode_element.h"
#include "elements/label_shape_element.h"
#include "model/map_readers.h"

#include <QDebug>
#include <QPainter>

#include <string_view>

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

void paintQrCode(QPainter &painter, const Json &element, const ElementPaintOptions &)
{
    LabelQrCodeElement::paint(painter, element);
}

struct TypePainter {
    std::string_view type;
    QSizeF defaultSize; // when the map has no width or height
    ElementPainter paint;
};

// Every element type of a label; a row without a painter is stored but not drawn, and so is any other type.
const TypePainter typePainters[] = {
    {"text", {80, 24}, nullptr},
    {"rect", {80, 24}, nullptr},
    {"time", {160, 24}, nullptr},
    {"serial_number", {160, 24}, nullptr},
    {"barcode", {120, 40}, nullptr},
    {"qrcode", {120, 120}, paintQrCode},
    {"image", {120, 120}, paintImage},
    {"shape", {80, 60}, paintShape},
    {"table", {80, 60}, nullptr},
};

const TypePainter *painterForType(const Json &element)
{
    const Json *type = findMapValue(element, "type");
    if (!type || !type->is_string())
        return nullptr;
    for (const TypePainter &row : typePainters) {
        if (row.type == type->get_ref<const std::string &>())
            return &row;
    }
    return nullptr;
}

class PainterStateKeeper {
public:
    explicit PainterStateKeeper(QPainter &painter) : _painter(painter) { _painter.save(); }
    ~PainterStateKeeper() { _painter.restore(); }

private:
    QPainter &_painter;
};

} // namespace

QSizeF labelElementBoxSize(const Json &element)
{
    const TypePainter *row = painterForType(element);
    const QSizeF fallback = row ? row->defaultSize : QSizeF(80, 24);
    return {readNumber(element, "width", fallback.width()), readNumber(element, "height", fallback.height())};
}

bool paintLabelElement(QPainter &painter, const Json &element, const ElementPaintOptions &options)
{
    const TypePainter *row = painterForType(element);
    if (!row || !row->paint)
        return false;
    PainterStateKeeper keeper(painter);
    try {
        row->paint(painter, element, options);
        return true;
    } catch (const LabelDataTypeError &error) {
        qWarning().noquote() << "[LabelElementPaint] skipped element:" << error.what();
        return false;
    }
}
