#pragma once

#include "model/label_json.h"

#include <QString>

// What the text-like types show and what their in-place editing writes; they are all drawn by
// paintLabelTextLikeElement. Each commit and style action changes the element wholly or, on a key of the wrong
// JSON kind (LabelDataTypeError), not at all.

// "text", and the "rect" text box.
class LabelTextElement {
public:
    // `content`, or the localised edit hint when the element has none; an empty content stays empty.
    static QString shownText(const Json &element);
    // The editor's committed text: stored, the box widened for its widest line and its height recomputed.
    static void commitInlineEdit(Json &element, const QString &text);
    // A bold, italic or underline toggle during the edit.
    static void inlineStyleChanged(Json &element);
};

// "time": the text typed over the stamp, else the current date and time shifted by the element's deltas in
// its format, computed anew on every call.
class LabelTimeElement {
public:
    static QString shownText(const Json &element);
    // The edited text becomes `content` (a blank one shows the date again); the box follows the shown text.
    static void commitInlineEdit(Json &element, const QString &text);
    static void inlineStyleChanged(Json &element);
};

// "serial_number": its sequence, else its prefix.
class LabelSerialNumberElement {
public:
    static QString shownText(const Json &element);
    // The edited text becomes both `content` and `prefixCode`; the box follows it.
    static void commitInlineEdit(Json &element, const QString &text);
    static void inlineStyleChanged(Json &element);
};

// The shown text, in-place commit and style action of any text-like element, by its type (any type other
// than "time" and "serial_number" as "text").
QString labelTextLikeShownText(const Json &element);
void commitLabelTextLikeInlineEdit(Json &element, const QString &text);
void labelTextLikeInlineStyleChanged(Json &element);
