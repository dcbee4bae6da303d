/*
 * Gives in-place editors their shared set-up: a guard around each step, the font at label size,
 * and colours that let the label show through.
 */
#include "elements/label_inline_editor_base.h"

#include "model/label_guard.h"
#include "model/qt_text_engine.h"

#include <QDebug>
#include <QPalette>

void runInlineEditorStep(const std::function<void()> &step)
{
    guardedLabelStep(QStringLiteral("InlineEdit"), QStringLiteral("step ended"), step);
}

QFont inlineEditorFont(const TextLayoutStyle &style, const QWidget &widget)
{
    QFont font = QtTextEngine::fontForStyle(style);
    // Label text is sized in pixels; a point size keeps the fraction on the widget's screen.
    font.setPointSizeF(style.fontPx * 72.0 / widget.logicalDpiY());
    // Points are 1/72 inch, so 15.5 px at 96 dpi becomes 11.625 pt, where setPixelSize would take
    // only whole pixels.
    return font;
}

void applyInlineEditorColours(QWidget &widget, const TextLayoutStyle &style)
{
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Text, style.colour);
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Window, Qt::transparent);
    widget.setPalette(palette);
    widget.setAutoFillBackground(false);
}
