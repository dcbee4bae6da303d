/*
 * Lets QTextLayout find the line breaks and stops at the second line, which is elided.
 */
#include "forms/elided_two_lines.h"

#include <QFontMetrics>
#include <QTextLayout>

QStringList elidedTwoLines(const QString &text, const QFont &font, int width)
{
    const QFontMetrics metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (lines.size() == 1) {
            // Takes all the text from the second line's start, not just that line, so the elision
            // sees what overflows.
            lines.append(metrics.elidedText(text.mid(line.textStart()), Qt::ElideRight, width).trimmed());
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}
