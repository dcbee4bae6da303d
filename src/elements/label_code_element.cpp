#include "elements/label_code_element.h"

#include "elements/label_code_layout.h"
#include "model/map_readers.h"

#include <QPainter>

#include <algorithm>

void paintLabelCodeElement(QPainter &painter, const Json &element, const LabelSymbolOptions &options,
                           const QString &data, const QString &caption, double defaultHeight)
{
    const LabelCodeLayout layout = labelCodeLayout(element, defaultHeight);
    const double opacity = std::clamp(readNumber(element, "opacity", 100), 0.0, 100.0) / 100;
    if (opacity <= 0)
        return;
    painter.save();
    if (opacity < 1)
        painter.setOpacity(painter.opacity() * opacity); // caption and symbol never overlap: no layer needed
    const LabelSymbolResult symbol = cachedLabelSymbol(options, data);
    if (symbol.modules)
        paintLabelSymbol(painter, layout.symbolArea, *symbol.modules);
    painter.restore();
}
