/*
 * Turns a label and its selection into the panel form to show, the element shown in it and a key
 * that changes when the form must be built afresh. The element is looked up first, its kind then
 * picks the form, and shapes also get their types and smallest stroke width gathered. The key is
 * built last because it reads the form, id and stroke width already in the choice. The choice
 * points into the label passed in, so that label must stay alive and unchanged while the choice is
 * used.
 */
#include "editor/label_panel_choice.h"

#include "editor/label_element_patch.h"
#include "model/element_kinds.h"
#include "model/element_map.h"
#include "model/label_table_editing.h"
#include "model/map_readers.h"

#include <algorithm>
#include <array>

namespace {

// Null counts as no shape, so callers can pass a failed lookup straight in.
bool isShape(const Json *element)
{
    return element && labelElementKind(*element) == ElementKind::Shape;
}

// A key part: a text as it is, anything else in its JSON form, a missing value as "null".
QString keyPart(const Json &element, const char *key)
{
    const Json *value = findMapValue(element, key);
    if (!value)
        return QStringLiteral("null");
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    // A stored null and a missing key both come out as "null", so going from one to the other does
    // not rebuild a form.
    return QString::fromStdString(value->dump());
}

// The element's id as the canvas knows it, then the values of the keys.
QString keyOf(const QString &id, const Json &element, std::initializer_list<const char *> keys)
{
    // For example, a text element "a1" with textAlign 1 and none of the other listed keys gives
    // "a1-1-null-null-null-null-null-null".
    QStringList parts{id};
    for (const char *key : keys)
        parts << keyPart(element, key);
    return parts.join(QLatin1Char('-'));
}

// The keys whose change builds a form afresh, besides another element; every other change reaches the shown
// form as a new map.
struct FormKeyRow {
    LabelPanelForm form;
    std::initializer_list<const char *> keys;
};

// A key listed here costs a rebuild of the form on every change of its value. "content" is in no
// row, so new content leaves the key as it was. An empty list keys the form by the element's id
// alone. Shape and table have no row because formKey builds their keys itself.
const std::array<FormKeyRow, 7> formKeyRows{{
    {LabelPanelForm::text,
     {"textAlign", "scaleMode", "fontWeight", "fontStyle", "fontDecoration", "invert", "textReversed"}},
    {LabelPanelForm::barcode,
     {"barcodeType", "textPosition", "fontFamily", "fontSize", "textAlign", "fontWeight", "fontStyle", "fontDecoration",
      "invert", "opacity"}},
    {LabelPanelForm::qrCode,
     {"qrCodeType", "textPosition", "errorCorrectionLevel", "fontFamily", "fontSize", "textAlign", "fontWeight",
      "fontStyle", "fontDecoration", "invert", "opacity"}},
    {LabelPanelForm::time,
     {"dateFormat", "yearDelta", "monthDelta", "dayDelta", "fontFamily", "fontSize", "textAlign", "scaleMode",
      "fontWeight", "fontStyle", "fontDecoration", "invert", "textReversed", "opacity"}},
    {LabelPanelForm::image, {}},
    {LabelPanelForm::sticker, {}},
    {LabelPanelForm::serialNumber, {}},
}};

struct KindForm {
    ElementKind kind;
    LabelPanelForm form;
};

// In the order of ElementKind; the label settings stand for a kind without a form of its own.
constexpr KindForm kindForms[] = {
    {ElementKind::Text, LabelPanelForm::text},       {ElementKind::TextBox, LabelPanelForm::labelSettings},
    {ElementKind::Time, LabelPanelForm::time},       {ElementKind::SerialNumber, LabelPanelForm::serialNumber},
    {ElementKind::Barcode, LabelPanelForm::barcode}, {ElementKind::QrCode, LabelPanelForm::qrCode},
    {ElementKind::Image, LabelPanelForm::image},     {ElementKind::Shape, LabelPanelForm::shape},
    {ElementKind::Table, LabelPanelForm::table},     {ElementKind::Unknown, LabelPanelForm::labelSettings},
};

static_assert(rowsFollowElementKinds(kindForms));

// Gives labelSettings for a kind without a form of its own, which the caller takes as nothing to
// show for the element.
LabelPanelForm formOfKind(const Json &element)
{
    // The kind's number is the row index, so the rows must stay in enum order, with one for each
    // kind.
    const LabelPanelForm form = kindForms[std::size_t(labelElementKind(element))].form;
    // Only the boolean true makes an image a sticker.
    const Json *sticker = findMapValue(element, "isSticker");
    if (form == LabelPanelForm::image && sticker && sticker->is_boolean() && sticker->get<bool>())
        return LabelPanelForm::sticker;
    return form;
}

// Fills in what the shape form shows for the whole selection. A shape without a stroke width
// counts as 2, so widths of 5, none and 3 give a smallest width of 2.
void summariseShapes(LabelPanelChoice &choice, const Json &elements, const ElementIdSet &selected)
{
    std::optional<double> smallest;
    for (const QString &id : selected) {
        const Json *element = labelElementByCanvasId(elements, id);
        if (!isShape(element))
            continue;
        choice.selectedShapeTypes << readText(*element, "shapeType", QStringLiteral("rect"));
        const double width = readNumber(*element, "strokeWidth", 2.0);
        smallest = smallest ? std::min(*smallest, width) : width;
    }
    choice.smallestStrokeWidth = smallest.value_or(2.0);
}

// Needs choice.element to be set, and for a shape also the smallest stroke width, so
// summariseShapes must have run before.
QString formKey(const LabelPanelChoice &choice, const ElementIdSet &selected)
{
    const Json &element = *choice.element;
    switch (choice.form) {
    case LabelPanelForm::table:
        return QStringLiteral("table-") + choice.id + QLatin1Char('-') + tableFormSelectionFingerprint(element);
    case LabelPanelForm::shape: {
        // The smallest width of the selection goes in, not the shown shape's own, because that is
        // the number the form displays. Thinning another selected shape can therefore change the
        // key.
        QStringList parts{keyOf(choice.id, element, {"shapeType", "rotation", "lineStyle"}),
                          QString::fromStdString(Json(choice.smallestStrokeWidth).dump())};
        for (const char *key : {"cornerRadius", "width", "fillMode"})
            parts << keyPart(element, key);
        // All selected ids are part of the key, so adding a shape to the selection builds the form
        // afresh even though the first shape is still the one shown.
        parts << selected.ids();
        return parts.join(QLatin1Char('-'));
    }
    default: break;
    }
    for (const FormKeyRow &row : formKeyRows) {
        if (row.form == choice.form)
            return keyOf(choice.id, element, row.keys);
    }
    // Each form that chooseLabelPanelForm passes in has a case or a row above. A new form with
    // neither would end here and share one empty key among all its elements.
    return {};
}

} // namespace

LabelPanelChoice chooseLabelPanelForm(const Json &label, const ElementIdSet &selected, const QString &pageId)
{
    LabelPanelChoice choice;
    // The page id is the key of the label settings, and each early return below keeps it. Moving
    // between selections that show the settings thus leaves the key alone, while another page
    // changes it.
    choice.key = pageId;
    const Json &elements = labelElementList(label);
    const Json *shown = nullptr;
    if (selected.size() == 1) {
        shown = labelElementByCanvasId(elements, selected.first());
    } else if (selected.size() > 1) {
        // An id that finds no element makes this false, so the selection falls back to the label
        // settings.
        const bool allShapes = std::all_of(selected.begin(), selected.end(), [&](const QString &id) {
            return isShape(labelElementByCanvasId(elements, id));
        });
        if (allShapes)
            shown = labelElementByCanvasId(elements, selected.first());
    }
    if (!shown)
        return choice;
    const LabelPanelForm form = formOfKind(*shown);
    // Returns before the element and id are set, so both stay empty whenever the label settings
    // are shown.
    if (form == LabelPanelForm::labelSettings)
        return choice;
    choice.form = form;
    choice.element = shown;
    choice.id = selected.first();
    if (form == LabelPanelForm::shape)
        summariseShapes(choice, elements, selected);
    choice.key = formKey(choice, selected);
    return choice;
}
