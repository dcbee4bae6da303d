#pragma once

#include <QString>

#include <functional>

class QLineEdit;
class QObject;
class QWidget;

// Calls `call` whenever `input` loses the keyboard focus for good: a popup taking the focus for a moment or
// the window going to the background does not count. (Editing-finished would miss a field left unchanged.)
// Deleting the returned watch stops it: an owner does so before it goes, so that a field losing its focus
// because the owner is being torn down reports nothing.
QObject *onFocusLost(QWidget *input, std::function<void()> call);

// Escape in `input` while `typing()` holds takes back what was typed: `takeBack` runs and the key goes no further.
// Meanwhile the field claims Escape as its own (it accepts the key's shortcut override), so that the window's
// shortcuts leave the label alone. Deleting the returned watch stops it.
QObject *takeBackOnEscape(QWidget *input, std::function<bool()> typing, std::function<void()> takeBack);

// Enter ends the editing of a single-line field by dropping its focus, which its owner treats as leaving it.
void leaveOnEnter(QLineEdit *input);

// Rewrites every edit of `input` (typed or pasted) to what `filter` keeps of it; text being composed by an
// input method is left alone until it is committed.
void filterInput(QLineEdit *input, std::function<QString(const QString &)> filter);

// Input filters.
QString keepDigits(const QString &text);
QString keepHexDigits(const QString &text, int maxLength);
// The longest leading part made of an optional minus sign (when allowed), digits, one point and digits.
QString keepLeadingDecimal(const QString &text, bool allowNegative);
// The longest leading part made of an optional minus sign (when allowed) and digits.
QString keepLeadingInteger(const QString &text, bool allowNegative);
