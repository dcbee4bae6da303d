#pragma once

#include "forms/label_align_row.h"
#include "forms/label_direction_row.h"
#include "forms/label_font_row.h"
#include "forms/label_form_values.h"
#include "forms/label_spacing_row.h"
#include "forms/label_style_row.h"

#include <QWidget>

class QVBoxLayout;

// What the shared text rows of an element form report; each may be absent.
struct LabelTextRowReports {
    LabelFontRow::OnChanged onFontChanged;
    LabelSpacingRow::OnChanged onSpacingChanged;
    LabelAlignRow::OnTextAlignChanged onTextAlignChanged;
    LabelAlignRow::OnScaleModeChanged onScaleModeChanged;
    LabelStyleRow::OnChanged onStyleChanged;
    LabelDirectionRow::OnChanged onDirectionChanged;
};

enum class LabelTextRowsKind {
    // Text, time and serial number: spacing, the scale-mode button, invert and the direction row.
    textLike,
    // The caption of a barcode or 2-D code: font, four alignments and four styles only.
    codeCaption,
};

// The "text settings" section of an element form: its caption and the rows, all reading the element map.
class LabelTextRows : public QWidget {
    Q_OBJECT
public:
    LabelTextRows(ElementMapRef element, const LabelTextRowReports &reports, LabelTextRowsKind kind,
                  bool directionCaption, QWidget *parent = nullptr);

    void setElement(const ElementMapRef &element);

    LabelFontRow *fontRow() const { return _font; }
    LabelSpacingRow *spacingRow() const { return _spacing; }
    LabelAlignRow *alignRow() const { return _align; }
    LabelStyleRow *styleRow() const { return _style; }
    LabelDirectionRow *directionRow() const { return _direction; }

private:
    LabelFontRow *_font;
    LabelSpacingRow *_spacing = nullptr;
    LabelAlignRow *_align;
    LabelStyleRow *_style;
    LabelDirectionRow *_direction = nullptr;
};

// The one vertically scrolling column that an element form lays its parts out in, 12 px apart, packed at the top.
QVBoxLayout *labelFormScrollingColumn(QWidget *form);
