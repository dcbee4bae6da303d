#pragma once

#include "forms/label_form_values.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class FadeDropdown;
class LabelToggleButton;
class QLabel;
class ShapeStepperField;

// The form of a selection of shapes only: one shape, or several of any kinds. It shows the first shape's
// values; which kinds are selected; line style and stroke width always; the fill mode for every selection
// but a single line; and for a single shape the line length (lines), the corner radius (rectangles) and the
// rotation (every kind but circles; ellipses and triangles show it beside the fill mode). It never changes
// the map and keeps no state: the owner builds it afresh when the shown values change.
class ShapeLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    using TextReport = std::function<void(const QString &text)>;
    // A number field's text as it reads; none when it does not read as a number.
    using NumberReport = std::function<void(std::optional<double> value)>;
    // Each may be empty. The stroke width and corner radius, left with the text they showed for the stored value,
    // report nothing.
    struct Reports {
        NumberReport onRotationChanged; // degrees, -360 to 360
        TextReport onLineStyleChanged;  // "solid", "dashed", "dotted" or "dashdot"
        // Millimetres; "strokeWidth" and "cornerRadius" are stored in canvas pixels, pixelsPerMillimetre a mm.
        NumberReport onStrokeWidthChanged;  // 0.05 to 20
        NumberReport onCornerRadiusChanged; // 0 to 50
        // Millimetres L from 1 to 1000: the line's "width" becomes L × pixelsPerMillimetre + 16 (the 8 px the
        // line is inset by at each end stay element pixels).
        NumberReport onLineLengthChanged;
        TextReport onFillModeChanged; // "fill" or "none"
    };
    enum Field { length, cornerRadius, angle, strokeWidth };
    static constexpr int shapeKindCount = 5; // line, rect, circle, ellipse, triangle

    // `element`: the first selected shape. `selectedCount`: how many elements are selected (1 for one
    // shape). `selectedShapeTypes`: the "shapeType" of every selected shape ("rect" where missing); empty
    // means the first shape's alone. `pixelsPerMillimetre`: the label's 15 × fit, by which the millimetre fields
    // show the stored pixels.
    ShapeLabelSettingsForm(ElementMapRef element, int selectedCount, const QStringList &selectedShapeTypes,
                           double pixelsPerMillimetre, Reports reports, QWidget *parent = nullptr);

    // A new map of the same shape: fields that are not being typed in and the dropdowns show its values.
    void setElement(ElementMapRef element);

    QLabel *title() const { return _title; }
    // The indicator box of line, rect, circle, ellipse or triangle (0 to 4); selected kinds are marked.
    LabelToggleButton *kindBox(int kind) const { return _kindBoxes[kind]; }
    // None when this selection does not show the field.
    ShapeStepperField *field(Field field) const { return _fields[field]; }
    FadeDropdown *lineStyleDropdown() const { return _lineStyle; }
    FadeDropdown *fillModeDropdown() const { return _fillMode; }
    // None when this selection has no such section.
    QWidget *adjustSection() const { return _adjustSection; }
    QWidget *fillSection() const { return _fillSection; }

private:
    double _shownValue(Field field) const;
    QWidget *_makeField(Field field, bool captioned);
    QWidget *_fillModeGroup();

    ElementMapRef _element;
    double _pixelsPerMillimetre;
    Reports _reports;
    QLabel *_title;
    std::array<LabelToggleButton *, shapeKindCount> _kindBoxes{};
    std::array<ShapeStepperField *, 4> _fields{};
    FadeDropdown *_lineStyle = nullptr;
    FadeDropdown *_fillMode = nullptr;
    QWidget *_adjustSection = nullptr;
    QWidget *_fillSection = nullptr;
};
