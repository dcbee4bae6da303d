#pragma once

#include "model/label_json.h"

#include <QString>

#include <optional>
#include <vector>

// Copied elements as plain text on the system clipboard: the prefix, then the compact JSON of
// {"elements": [...]} with every element map as stored, in drawing order.
inline constexpr char labelClipPrefix[] = "qembra_label_clip:";

// Raises LabelJsonError for a number that is not finite.
QString encodeLabelClipText(const std::vector<Json> &elements);

// The text is of this format (it begins with the prefix), whether or not its body can be used.
bool isLabelClipText(const QString &text);
// The body is past labelTextMaxBytes: it is refused unread.
bool labelClipTextPastLimit(const QString &text);
// A clip text up to this many UTF-16 units is read within a few milliseconds: on the window's thread.
inline constexpr qsizetype labelClipTextReadAtOnce = 256 * 1024;

// The clip that clipboard text carries, or none when the text is not of this format or its body cannot be
// used (a body past labelTextMaxBytes is refused unread). The body is outside input and is checked whole before
// anything is inserted: an object whose "elements" is an array of maps, each map's geometry (`x`, `y`, `width`,
// `height`, `rotation`) numbers where present. {"elements":[]} gives an empty clip.
std::optional<std::vector<Json>> decodeLabelClipText(const QString &text);
