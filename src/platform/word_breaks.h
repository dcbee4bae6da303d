#pragma once

#include <QString>

class QLabel;

// Chinese is written without spaces, and the toolkit's line breaking may break between any two of its characters,
// so a wrapped line could end in the middle of a word. This keeps each word whole: the characters of a word that
// holds Chinese are joined by U+2060 WORD JOINER (invisible, no break on either side), the words found by the
// dictionary word breaking of ICU, where a few characters that the dictionary leaves standing alone side by side
// count as one word (a number with its measure word, 两列; a word the dictionary lacks, 间距). Text without Chinese
// comes back unchanged.
QString keepWordsWhole(const QString &text);

// Shows `text` wrapped at the label's width, breaking lines between words only.
void setWrappedText(QLabel *label, const QString &text);
