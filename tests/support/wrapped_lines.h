#pragma once

#include <QFont>
#include <QStringList>

// The lines `text` takes in `font` at `width` pixels, wrapped as a label wraps a plain text, each without the
// invisible word joiners that keep Chinese words whole.
QStringList wrappedLines(const QString &text, const QFont &font, qreal width);
