#pragma once

#include "model/number_entry.h"

#include <QString>

#include <cstdint>
#include <optional>

// Every number field whose entry reaches the rules that change the label is read here, once, by the reader of
// its kind; those rules receive numbers (or an entry that did not read) and never see the text. What an
// unreadable entry does differs by kind:
//
// | kind of field                             | reader                 | an entry that does not read              |
// |-------------------------------------------|------------------------|------------------------------------------|
// | font size of a text                       | readDecimalEntry       | keeps the text's size (14 when none)     |
// | font size of a time, serial number, code  | readDecimalEntry       | stores no size: the default one applies  |
// | font size of table cells                  | readDecimalEntry       | stores `tableFontSize`                   |
// | font size in the formatting bar           | readDecimalEntry       | stores `barFontSize`                     |
// | shape rotation (degrees)                  | readDecimal            | stores `shapeRotation`                   |
// | shape stroke width (millimetres)          | readDecimal            | stores `strokeWidthPixels`, unscaled     |
// | shape corner radius (millimetres)         | readDecimal            | stores `cornerRadius`                    |
// | line length (millimetres)                 | readDecimal            | counts as `lineLengthMm`                 |
// | position and size in the top bar (mm)     | readToolbarMillimetres | takes back what a pause sent; the field  |
// |                                           |                        | shows the value                          |
// | serial start, end, interval, repeat count | readWhole              | the setting's default (1, 10, 1, 1)      |
// | line and letter spacing                   | parseDecimalNumber     | the stored spacing is reported           |
// | table rows and columns                    | parseWholeNumber       | reports nothing                          |
// | table border, cell width and height (mm)  | parseDecimalNumber     | takes back what a pause reported         |
//
// The label settings form reads its fields with readDecimal and readWhole (label_settings_values.h).

// The numbers an unreadable entry stores or counts as, by the table above.
namespace unreadableEntry {
inline constexpr double tableFontSize = 14;
inline constexpr double barFontSize = 14;
inline constexpr double shapeRotation = 0;
inline constexpr double strokeWidthPixels = 2;
inline constexpr double cornerRadius = 0;
inline constexpr double lineLengthMm = 1;
} // namespace unreadableEntry

// Blanks trimmed, then a real number with a point ("12.5", "-3", "1e2", "5."); none for other text, infinities
// and NaN.
std::optional<double> readDecimal(const QString &text);
// readDecimal as the entry of a field.
NumberEntry readDecimalEntry(const QString &text);
// Blanks trimmed, then an integer with an optional sign that fits 64 bits; none for anything else.
std::optional<std::int64_t> readWhole(const QString &text);
// Millimetres typed into a size or position field: blanks trimmed, "," read as ".", "mm" (any case, with the
// blanks around it) dropped; none for an empty or non-numeric text or one that is not finite.
std::optional<double> readToolbarMillimetres(const QString &text);
// The text as it stands (no blanks trimmed) as a whole decimal number: an optional leading minus sign and digits;
// too many digits read as the largest number of that sign. None for other text.
std::optional<std::int64_t> parseWholeNumber(const QString &text);
// The text as it stands as a real number with a point; none for other text, infinities and NaN.
std::optional<double> parseDecimalNumber(const QString &text);
