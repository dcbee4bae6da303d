#pragma once

#include "model/label_json.h"

#include <QSizeF>
#include <QString>

#include <cstddef>
#include <string_view>

// Every element type this program knows. An element of any other type, or of none, stays in the label and is
// stored, but nothing draws, edits or measures it.
enum class ElementKind { Text, TextBox, Time, SerialNumber, Barcode, QrCode, Image, Shape, Table, Unknown };

// How a corner drag on the canvas changes an element's box.
enum class ElementResize {
    Free,         // width and height follow the drag each on its own
    TextLike,     // the width follows, the height is what the text needs; in scale mode the text scales with the box
    WideBarcode,  // the height scales, the width stays three times the height
    Proportional, // both sides scale by one factor
};

// The editor a double click opens over the element.
enum class ElementInlineEditor { None, Text, TableCell };

// One row of traits per kind: the one place that says which types behave alike.
struct ElementKindTraits {
    ElementKind kind;
    std::string_view type;
    // The box a reader assumes when `width` or `height` is missing.
    QSizeF defaultBox;
    // A line of text the user types: "text", "time" and "serial_number" ("rect" is measured like text but is
    // never drawn or edited on the canvas).
    bool textLike;
    // A barcode or 2-D code: its caption has its own font defaults.
    bool code;
    // Bold, italic and underline of the style bar apply to it.
    bool carriesTextStyle;
    // The editor canvas draws it; the text box "rect" is drawn only by exports and thumbnails.
    bool drawnOnCanvas;
    ElementResize resize;
    ElementInlineEditor inlineEditor;
};

// Whether a table with one row per kind (a `kind` member each) lists every kind once, in the order of
// ElementKind, so that the kind indexes it; each such table asserts this where it is written.
template <typename Row, std::size_t count>
constexpr bool rowsFollowElementKinds(const Row (&rows)[count])
{
    for (std::size_t i = 0; i < count; ++i)
        if (std::size_t(rows[i].kind) != i)
            return false;
    return count == std::size_t(ElementKind::Unknown) + 1;
}

const ElementKindTraits &elementKindTraits(ElementKind kind);
// The kind of a `type` text; Unknown for any other text.
ElementKind elementKindOfType(const QString &type);
const ElementKindTraits &elementTypeTraits(const QString &type);
// The kind named by a `type` value; Unknown when it is absent or not text (never throws).
ElementKind elementKindOfValue(const Json *type);
// The kind of an element map by its `type` key (LabelDataTypeError when the key is not text).
ElementKind labelElementKind(const Json &element);
const ElementKindTraits &labelElementTraits(const Json &element);
// The `type` text written for a kind (empty for Unknown).
std::string_view elementKindType(ElementKind kind);
