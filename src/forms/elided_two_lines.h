#pragma once

#include <QStringList>

class QFont;

// `text` broken at word boundaries into at most two lines of `width` pixels in `font`, the second cut with an
// ellipsis when the text goes on; each line trimmed of the spaces at its ends.
QStringList elidedTwoLines(const QString &text, const QFont &font, int width);
