#include "elements/label_code_element.h"

#include "elements/label_code_layout.h"
#include "model/element_map.h"
#include "model/text_element_map.h"

#include <QPainter>

void paintLabelCodeElement(QPainter &painter, const Json &element, const LabelCodeContent &content)
{
    const LabelTextStyle style = readLabelTextStyle(element);
    const LabelCodeLayout layout =
        labelCodeLayout(labelElementDrawBox(element).size(), content.textPosition, style.fontSize);
    const double opacity = labelElementOpacity(element) / 100;
    if (opacity <= 0)
        return;
    painter.save();
    if (opacity < 1)
        painter.setOpacity(painter.opacity() * opacity); // caption and symbol never overlap: no layer needed
    const LabelSymbolResult symbol = cachedLabelSymbol(content.symbol, content.data);
    if (symbol.modules)
        paintLabelSymbol(painter, layout.symbolArea, *symbol.modules);
    painter.restore();
}
