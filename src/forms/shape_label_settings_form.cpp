/*
 * Lays out the settings of the selected shapes and reports what the user enters. The first shape's
 * row in the kinds table decides the title, the lead field, the place of the rotation and the fill
 * section, with a common title when several shapes are selected. Fields and sections that are not
 * built stay null, and setElement tests for that when it refreshes the values. _shownValue turns
 * stored pixels into millimetres; the way back is left to the receiver of the reports.
 */
#include "forms/shape_label_settings_form.h"

#include "elements/label_shape_element.h"
#include "forms/fade_dropdown.h"
#include "forms/form_icons.h"
#include "forms/form_number_readers.h"
#include "forms/label_form_field_group.h"
#include "forms/label_text_rows.h"
#include "forms/label_toggle_button.h"
#include "forms/shape_stepper_field.h"
#include "forms/shape_style_dropdowns.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QVBoxLayout>

#include <algorithm>
#include <optional>

namespace {

// Where a kind shows its rotation: beside its own lead field in the adjust row, alone in the adjust row,
// beside the fill mode, or nowhere.
enum class AnglePlace { adjustRow, fillRow, none };

// Describes what the form builds for one kind of shape. The position of a row in kinds is also the
// index of its indicator box.
struct ShapeKind {
    const char *type;
    FormIcon icon;
    const char *titleKey;
    std::optional<ShapeLabelSettingsForm::Field> leadField; // shown before the angle in the adjust row
    AnglePlace anglePlace;
    bool hasFill;
};

// clang-format off
const ShapeKind kinds[ShapeLabelSettingsForm::shapeKindCount] = {
    {"line",     FormIcon::ShapeLine,     "label_line_settings",     ShapeLabelSettingsForm::length,       AnglePlace::adjustRow, false},
    {"rect",     FormIcon::ShapeRect,     "label_rect_settings",     ShapeLabelSettingsForm::cornerRadius, AnglePlace::adjustRow, true},
    {"circle",   FormIcon::ShapeCircle,   "label_circle_settings",   std::nullopt,                         AnglePlace::none,      true},
    {"ellipse",  FormIcon::ShapeEllipse,  "label_ellipse_settings",  std::nullopt,                         AnglePlace::fillRow,   true},
    {"triangle", FormIcon::ShapeTriangle, "label_triangle_settings", std::nullopt,                         AnglePlace::fillRow,   true},
};
// A kind this form does not know: the angle alone in the adjust row, and a fill section.
const ShapeKind unknownKind = {"", FormIcon::ShapeRect, "label_shape_settings", std::nullopt, AnglePlace::adjustRow, true};

// Caption and number rules of one field, in the order of the Field enum. The stepper values are
// unit, step, decimals, minimum and maximum: the corner radius moves by 0.5 mm, shows one decimal
// and stays within 0 to 50.
struct FieldTraits {
    const char *captionKey;
    ShapeStepperField::Traits stepper;
};
// Lengths in millimetres; a stroke as thin as a twentieth of a millimetre still prints on 300 dpi paper.
const FieldTraits fieldTraits[] = {
    {"label_shape_length",       {QStringLiteral("mm"), 1, 0, 1, 1000}},
    {"label_corner_radius",      {QStringLiteral("mm"), 0.5, 1, 0, 50}},
    {"label_shape_angle",        {QStringLiteral("°"), 1, 0, -360, 360}},
    {"label_shape_stroke_width", {QStringLiteral("mm"), 0.1, 2, 0.05, 20}},
};
// clang-format on

const ShapeKind &kindOf(const QString &shapeType)
{
    // The match is exact and case-sensitive. A type that is not listed falls through to
    // unknownKind, so the caller gets a valid row either way, and the reference stays good because
    // both tables are static.
    for (const ShapeKind &kind : kinds) {
        if (shapeType == QLatin1String(kind.type))
            return kind;
    }
    return unknownKind;
}

QString shapeTypeOf(const Json &element)
{
    return formOptionalText(element, "shapeType").value_or(QStringLiteral("rect"));
}

} // namespace

// Adds the parts from top to bottom. _element and _pixelsPerMillimetre must be set before the body
// runs, because _makeField reads them for the starting values.
ShapeLabelSettingsForm::ShapeLabelSettingsForm(ElementMapRef element, int selectedCount,
                                               const QStringList &selectedShapeTypes, double pixelsPerMillimetre,
                                               Reports reports, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _pixelsPerMillimetre(pixelsPerMillimetre),
      _reports(std::move(reports))
{
    const QString shapeType = shapeTypeOf(*_element);
    const ShapeKind &kind = kindOf(shapeType);
    const bool multiSelect = selectedCount > 1;
    // A set, because only presence matters: three rectangles and a line mark two boxes.
    const QSet<QString> selectedTypes = selectedShapeTypes.isEmpty()
                                            ? QSet<QString>{shapeType}
                                            : QSet<QString>(selectedShapeTypes.begin(), selectedShapeTypes.end());

    QVBoxLayout *column = labelFormScrollingColumn(this);
    _title = labelFormSectionCaption(trKey(QLatin1String(multiSelect ? "label_shape_settings" : kind.titleKey)));
    column->addWidget(_title);

    auto *indicator = new QWidget;
    auto *boxes = new QHBoxLayout(indicator);
    boxes->setContentsMargins(0, 0, 0, 0);
    for (int index = 0; index < shapeKindCount; ++index) {
        auto *box = new LabelToggleButton(kinds[index].icon, QString(), indicator);
        box->setFixedSize(32, 32);
        // Display only: the kinds are chosen on the canvas.
        box->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->setCursor(Qt::ArrowCursor);
        // A type that is missing from the kinds table marks no box.
        box->setSelected(selectedTypes.contains(QLatin1String(kinds[index].type)));
        _kindBoxes[index] = box;
        boxes->addWidget(box, 1, Qt::AlignCenter);
    }
    column->addWidget(indicator);

    // With several shapes selected the section is not built, so the length and corner radius
    // fields stay null.
    if (!multiSelect) {
        _adjustSection = new QWidget;
        auto *adjust = new QVBoxLayout(_adjustSection);
        adjust->setContentsMargins(0, 0, 0, 0);
        adjust->setSpacing(12);
        adjust->addWidget(labelFormSectionCaption(trKey(QStringLiteral("label_shape_adjust"))));
        if (kind.anglePlace == AnglePlace::adjustRow) {
            QWidget *angleField = _makeField(angle, true);
            // A line gets length and angle side by side, a rectangle corner radius and angle, and
            // an unknown kind the angle alone.
            adjust->addWidget(kind.leadField ? labelFormTwoColumns(_makeField(*kind.leadField, true), angleField)
                                             : angleField);
        }
        column->addWidget(_adjustSection);
    }

    // Built for every selection, which is why setElement uses _lineStyle without testing it.
    _lineStyle = makeShapeLineStyleDropdown(formOptionalText(*_element, "lineStyle").value_or(QStringLiteral("solid")),
                                            [this](const QString &style) {
                                                if (_reports.onLineStyleChanged)
                                                    _reports.onLineStyleChanged(style);
                                            });
    // The stroke width gets its caption here, to match the line style beside it, so _makeField is
    // told to leave its own out.
    column->addWidget(labelFormTwoColumns(
        new LabelFormFieldGroup(trKey(QStringLiteral("label_line_style_type")), _lineStyle),
        new LabelFormFieldGroup(trKey(QStringLiteral("label_shape_stroke_width")), _makeField(strokeWidth, false))));

    // Only a single line fails this test; _fillMode and _fillSection then stay null.
    if (multiSelect || kind.hasFill) {
        _fillSection = kind.anglePlace == AnglePlace::fillRow
                           ? labelFormTwoColumns(_makeField(angle, true), _fillModeGroup())
                           : _fillModeGroup();
        column->addWidget(_fillSection);
    }
}

// Refreshes values only. The title, the kind boxes and the choice of sections stay as the
// constructor made them, so another kind or another selection needs a new form.
void ShapeLabelSettingsForm::setElement(ElementMapRef element)
{
    // Identity is compared, not content: a map changed in place counts as already shown.
    if (!element || element.get() == _element.get())
        return;
    _element = std::move(element);
    // setValue keeps the text of an input that has the focus but still remembers the new value, so
    // the next arrow step starts from it.
    for (int field = 0; field < int(_fields.size()); ++field) {
        if (_fields[field])
            _fields[field]->setValue(_shownValue(Field(field)));
    }
    // The fallbacks must stay the same as those used when the dropdowns are built, or a refresh
    // would show a map without these keys differently.
    _lineStyle->setValue(formOptionalText(*_element, "lineStyle").value_or(QStringLiteral("solid")));
    if (_fillMode)
        _fillMode->setValue(formOptionalText(*_element, "fillMode").value_or(QStringLiteral("none")));
}

double ShapeLabelSettingsForm::_shownValue(Field field) const
{
    switch (field) {
    case length:
        // The line is inset at both ends, so two insets come off the width: with 8 px each and 15
        // px to the millimetre, the default width of 80 gives 64 / 15, about 4.27 mm. A width
        // smaller than both insets would come out negative and is held at 0.01.
        return std::clamp((formNumber(*_element, "width", 80) - 2 * labelShapeInset) / _pixelsPerMillimetre, 0.01,
                          10000.0);
    case cornerRadius: return formNumber(*_element, "cornerRadius", 0) / _pixelsPerMillimetre;
    // Stored in degrees, so it is not divided by the pixel scale.
    case angle: return formNumber(*_element, "rotation", 0);
    case strokeWidth: return formNumber(*_element, "strokeWidth", 2) / _pixelsPerMillimetre;
    }
    // The cases cover the whole enum; this serves only a number outside it that was cast to Field.
    return 0;
}

// Keeps the new stepper in _fields, where setElement finds it, and returns the widget for the
// layout: the bare stepper, or the captioned group around it.
QWidget *ShapeLabelSettingsForm::_makeField(Field field, bool captioned)
{
    // In the order of the Field enum, like fieldTraits. The callback captures the chosen entry by
    // value, because this array ends with the call.
    const NumberReport ShapeLabelSettingsForm::Reports::*report[] = {
        &Reports::onLineLengthChanged, &Reports::onCornerRadiusChanged, &Reports::onRotationChanged,
        &Reports::onStrokeWidthChanged};
    _fields[field] = new ShapeStepperField(_shownValue(field), fieldTraits[field].stepper,
                                           [this, field, member = report[field]](const QString &text) {
                                               // A stroke width or corner radius left as it shows the stored pixels
                                               // reports nothing: its rounded millimetres would move the stored value
                                               // by up to half its last place.
                                               const bool rounded = field == strokeWidth || field == cornerRadius;
                                               // At 15 px to the millimetre a 2 px stroke is 0.1333
                                               // mm and shows 0.13; reporting that would store 1.95
                                               // px. An arrow step up from there gives 0.23, which
                                               // differs and is reported. A text that is no number
                                               // was already replaced by the old value's text in
                                               // the stepper, so it stops here too.
                                               if (rounded && text == _fields[field]->written(_fields[field]->value()))
                                                   return;
                                               if (_reports.*member)
                                                   (_reports.*member)(readDecimal(text));
                                           });
    if (!captioned)
        return _fields[field];
    return new LabelFormFieldGroup(trKey(QLatin1String(fieldTraits[field].captionKey)), _fields[field]);
}

// Sets _fillMode as well as returning the group, so it should run at most once per form: a second
// call would leave the first dropdown without refreshes.
QWidget *ShapeLabelSettingsForm::_fillModeGroup()
{
    _fillMode = makeShapeFillModeDropdown(formOptionalText(*_element, "fillMode").value_or(QStringLiteral("none")),
                                          [this](const QString &mode) {
                                              // Only reports the choice; _element keeps the old
                                              // mode until the owner passes a new map to
                                              // setElement.
                                              if (_reports.onFillModeChanged)
                                                  _reports.onFillModeChanged(mode);
                                          });
    return new LabelFormFieldGroup(trKey(QStringLiteral("label_fill_mode")), _fillMode);
}
