#include "model/element_map.h"

#include "model/element_kinds.h"
#include "model/map_readers.h"

#include <QUuid>

#include <algorithm>

QSizeF labelElementDefaultBoxSize(const QString &type) { return elementTypeTraits(type).defaultBox; }

QString newLabelElementId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

Json labelElementCopyWithNewId(const Json &element, double offset)
{
    Json copy = deepCopyLabelData(element);
    copy["id"] = newLabelElementId().toStdString();
    writeNumber(copy, "x", readNumber(element, "x", 0) + offset);
    writeNumber(copy, "y", readNumber(element, "y", 0) + offset);
    return copy;
}

QString labelElementId(const Json &element, qsizetype index)
{
    return readOptionalText(element, "id").value_or(QString::number(index));
}

QString labelElementType(const Json &element) { return readText(element, "type"); }

static QRectF boxWithDefaults(const Json &element, const QSizeF &fallback)
{
    return {readNumber(element, "x", 0), readNumber(element, "y", 0), readNumber(element, "width", fallback.width()),
            readNumber(element, "height", fallback.height())};
}

QRectF labelElementBox(const Json &element) { return boxWithDefaults(element, {80, 24}); }

QRectF labelElementDrawBox(const Json &element)
{
    return boxWithDefaults(element, labelElementDefaultBoxSize(labelElementType(element)));
}

double labelElementRotation(const Json &element) { return readNumber(element, "rotation", 0); }

std::int64_t labelElementColumn(const Json &element) { return readInteger(element, "column", 0); }

bool labelElementIsShown(const Json &element) { return labelElementColumn(element) < 1; }

double labelElementOpacity(const Json &element) { return std::clamp(readNumber(element, "opacity", 100), 0.0, 100.0); }
