/*
 * Answers questions about element kinds from one constant table, indexed by ElementKind. Type
 * text, whether a QString or a raw JSON value, is first turned into a kind by a linear search, and
 * the kind then picks the row. Text that matches no row leads to the Unknown row, so callers get
 * usable defaults and need no null check.
 */
#include "model/element_kinds.h"

#include "model/element_map.h"

namespace {

using Resize = ElementResize;
using Editor = ElementInlineEditor;

// In the order of ElementKind.
constexpr ElementKindTraits kinds[] = {
    // kind, type, default box, text-like, code, text style, on canvas, resize, inline editor
    {ElementKind::Text, "text", {80, 24}, true, false, true, true, Resize::TextLike, Editor::Text},
    {ElementKind::TextBox, "rect", {80, 24}, false, false, false, false, Resize::Free, Editor::None},
    {ElementKind::Time, "time", {160, 24}, true, false, true, true, Resize::TextLike, Editor::Text},
    {ElementKind::SerialNumber, "serial_number", {160, 24}, true, false, true, true, Resize::TextLike, Editor::Text},
    {ElementKind::Barcode, "barcode", {120, 40}, false, true, true, true, Resize::WideBarcode, Editor::None},
    {ElementKind::QrCode, "qrcode", {120, 120}, false, true, true, true, Resize::Proportional, Editor::None},
    {ElementKind::Image, "image", {120, 120}, false, false, false, true, Resize::Proportional, Editor::None},
    {ElementKind::Shape, "shape", {80, 60}, false, false, false, true, Resize::Free, Editor::None},
    {ElementKind::Table, "table", {80, 60}, false, false, true, true, Resize::Free, Editor::TableCell},
    {ElementKind::Unknown, "", {80, 24}, false, false, false, false, Resize::Free, Editor::None},
};

// elementKindTraits indexes the table without searching, so a row that is missing or out of order
// would hand out another kind's traits. This turns such a mistake into a build error.
static_assert(rowsFollowElementKinds(kinds));

} // namespace

const ElementKindTraits &elementKindTraits(ElementKind kind)
{
    return kinds[std::size_t(kind)];
}

ElementKind elementKindOfType(const QString &type)
{
    for (const ElementKindTraits &row : kinds) {
        // The match is exact and case-sensitive. Unknown's own type is empty, so it is skipped
        // here and an empty text reaches the final return like any other unknown one.
        if (row.kind != ElementKind::Unknown && type == QLatin1String(row.type.data(), qsizetype(row.type.size())))
            return row.kind;
    }
    return ElementKind::Unknown;
}

const ElementKindTraits &elementTypeTraits(const QString &type)
{
    return elementKindTraits(elementKindOfType(type));
}

ElementKind elementKindOfValue(const Json *type)
{
    // The type check has to come before get_ref, which throws when the value is not a string.
    if (!type || !type->is_string())
        return ElementKind::Unknown;
    // Compares the stored UTF-8 text in place, without a conversion to QString.
    const std::string &text = type->get_ref<const std::string &>();
    for (const ElementKindTraits &row : kinds) {
        if (row.kind != ElementKind::Unknown && row.type == text)
            return row.kind;
    }
    return ElementKind::Unknown;
}

ElementKind labelElementKind(const Json &element)
{
    return elementKindOfType(labelElementType(element));
}

const ElementKindTraits &labelElementTraits(const Json &element)
{
    return elementKindTraits(labelElementKind(element));
}

std::string_view elementKindType(ElementKind kind)
{
    return elementKindTraits(kind).type;
}
