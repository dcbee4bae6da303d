/*
 * Lets QTextLayout choose the breaks, then slices the original string at them.
 */
#include "support/wrapped_lines.h"

#include <QTextLayout>

QStringList wrappedLines(const QString &text, const QFont &font, qreal width)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Setting the width fixes textLength() and where the next line starts.
        line.setLineWidth(width);
        // Joiners go only after slicing, since the layout's offsets count them.
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar(0x2060));
    }
    layout.endLayout();
    return lines;
}
