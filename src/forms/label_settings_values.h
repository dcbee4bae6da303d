#pragma once

#include "model/label_json.h"

#include <QString>

#include <optional>
#include <utility>

// The rules by which the label settings form reads its texts and writes them back.

// The paper of a label as the form shows it: "gap" when absent or empty, the older names read as "gap" and
// "black", anything else unchanged.
QString normalizeLabelPaper(const Json &label);
// A width or height text: trimmed; empty or unreadable gives `fallback`; an integer, else a real rounded half
// away from zero; clamped to 10..999.
int canvasDimFromCtrl(const QString &text, int fallback);
// The size preset named by whole millimetres, or "<w>x<h>" when no preset has that size.
QString sizePresetForSave(int widthMm, int heightMm);
// Width and height (clamped to 10..999) of a preset text: "mm" in any case removed, split at "x"; none unless
// both parts are integers.
std::optional<std::pair<int, int>> sizeOfPresetText(const QString &text);

// The integer of a whole-number text, or `fallback`, clamped to min..max.
int wholeNumberOfText(const QString &text, int fallback, int min, int max);
// An offset text in millimetres (unreadable, "-" or "." count as 0) clamped to ±limit, minus the view's pan,
// clamped again.
double offsetOfText(const QString &text, double limit, double panMm);
// An offset with two decimals.
QString offsetText(double mm);

// What a number field's text becomes when it loses the focus.
enum class FocusLossRule { LabelSize, Columns, ColumnSpacing, HorizontalOffset, VerticalOffset };
QString textAfterFocusLoss(FocusLossRule rule, const QString &text);
