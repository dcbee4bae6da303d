/*
 * Reads the common keys of an element map (id, type, box, rotation, column, opacity), with
 * defaults for missing ones, and finds elements in a list. The lookups all rest on labelElementId,
 * so an element is found under the same name whichever function is used. Box and opacity values
 * are clamped when read; the stored map stays as it is.
 */
#include "model/element_map.h"

#include "model/element_kinds.h"
#include "model/map_readers.h"

#include <QUuid>

#include <algorithm>
#include <utility>

QSizeF labelElementDefaultBoxSize(const QString &type)
{
    return elementTypeTraits(type).defaultBox;
}

QString newLabelElementId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

// The position is read from the source element, a missing coordinate counting as 0: with an offset
// of 10 and no x, the copy is written with x = 10.
Json labelElementCopyWithNewId(const Json &element, double offset)
{
    Json copy = deepCopyLabelData(element);
    copy["id"] = newLabelElementId().toStdString();
    writeNumber(copy, "x", readNumber(element, "x", 0) + offset);
    writeNumber(copy, "y", readNumber(element, "y", 0) + offset);
    return copy;
}

// An id taken from the index is only as stable as the list: the third element without an id
// answers to "2" until something before it is inserted, removed or moved.
QString labelElementId(const Json &element, qsizetype index)
{
    return readOptionalText(element, "id").value_or(QString::number(index));
}

qsizetype labelElementIndexByCanvasId(const Json &elements, const QString &id)
{
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Entries that are not maps are skipped but still counted, so indices stay true to the
        // list. The first match wins: an element whose stored id is "2" hides a later one without
        // an id at index 2.
        if (elements[i].is_object() && labelElementId(elements[i], qsizetype(i)) == id)
            return qsizetype(i);
    }
    return -1;
}

const Json *labelElementByCanvasId(const Json &elements, const QString &id)
{
    const qsizetype index = labelElementIndexByCanvasId(elements, id);
    return index < 0 ? nullptr : &elements[std::size_t(index)];
}

Json *labelElementByCanvasId(Json &elements, const QString &id)
{
    // as_const selects the const overload; without it this function would call itself endlessly.
    // Casting the const away is valid because the caller passed a mutable list.
    return const_cast<Json *>(labelElementByCanvasId(std::as_const(elements), id));
}

const Json *labelElementInLabel(const Json &label, const QString &id)
{
    const Json *elements = findMapValue(label, "elements");
    if (!elements)
        return nullptr;
    if (!elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    return labelElementByCanvasId(*elements, id);
}

Json *labelElementInLabel(Json &label, const QString &id)
{
    return const_cast<Json *>(labelElementInLabel(std::as_const(label), id));
}

QString labelElementType(const Json &element)
{
    return readText(element, "type");
}

namespace {

// The editor's fields never go past this; a stored value beyond it is drawn at the bound, which keeps every
// pixel size and position that drawing derives from the box inside int range.
constexpr double largestElementCoordinate = 100000;

double boundedCoordinate(const Json &element, const char *key, double fallback)
{
    // Only the range is limited, not the sign: 250000 becomes 100000, while a width of -5 stays
    // -5.
    return std::clamp(readNumber(element, key, fallback), -largestElementCoordinate, largestElementCoordinate);
}

QRectF boxWithDefaults(const Json &element, const QSizeF &fallback)
{
    return {boundedCoordinate(element, "x", 0), boundedCoordinate(element, "y", 0),
            boundedCoordinate(element, "width", fallback.width()),
            boundedCoordinate(element, "height", fallback.height())};
}

} // namespace

QRectF labelElementBox(const Json &element)
{
    return boxWithDefaults(element, {80, 24});
}

QRectF labelElementDrawBox(const Json &element)
{
    return boxWithDefaults(element, labelElementDefaultBoxSize(labelElementType(element)));
}

double labelElementRotation(const Json &element)
{
    return readNumber(element, "rotation", 0);
}

std::int64_t labelElementColumn(const Json &element)
{
    return readInteger(element, "column", 0);
}

bool labelElementIsShown(const Json &element)
{
    // A missing column reads as 0, so an element without the key is shown.
    return labelElementColumn(element) < 1;
}

double labelElementOpacity(const Json &element)
{
    return std::clamp(readNumber(element, "opacity", 100), 0.0, 100.0);
}
