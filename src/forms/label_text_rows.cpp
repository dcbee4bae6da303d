/*
 * Stacks the text setting rows of a form in one column, and builds the scrolling column a form can
 * put its rows in. Each row gets the same element map and its own report callback, so edits go
 * straight from a row to the owner and don't pass through this class. A new map travels the other
 * way, through `setElement` to every row that was built.
 */
#include "forms/label_text_rows.h"

#include "forms/label_form_field_group.h"
#include "platform/translations.h"

#include <QScrollArea>
#include <QVBoxLayout>

LabelTextRows::LabelTextRows(ElementMapRef element, const LabelTextRowReports &reports, LabelTextRowsKind kind,
                             bool directionCaption, QWidget *parent)
    : QWidget(parent)
{
    const bool textLike = kind == LabelTextRowsKind::textLike;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("text_label_settings")), this));
    // The empty second argument means no separate style source; the spacing and style rows then
    // read their values from the element itself.
    _font = new LabelFontRow(element, {}, reports.onFontChanged, this);
    column->addWidget(_font);
    if (textLike) {
        _spacing = new LabelSpacingRow(element, {}, reports.onSpacingChanged, this);
        column->addWidget(_spacing);
    }
    // A kind that isn't text-like gets no scale mode callback, and further down its style row has
    // no invert button.
    _align = new LabelAlignRow(element, {}, reports.onTextAlignChanged, textLike ? reports.onScaleModeChanged : nullptr,
                               textLike, false, this);
    column->addWidget(_align);
    _style = new LabelStyleRow(element, {}, reports.onStyleChanged, textLike, this);
    column->addWidget(_style);
    if (textLike) {
        if (directionCaption)
            column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("text_label_direction")), this));
        _direction = new LabelDirectionRow(element, reports.onDirectionChanged, this);
        column->addWidget(_direction);
    }
}

// Leaving out the second argument also clears the style source, matching how the rows were built.
// The spacing and direction rows exist only for the text-like kind, hence the tests.
void LabelTextRows::setElement(const ElementMapRef &element)
{
    _font->setMaps(element);
    if (_spacing)
        _spacing->setMaps(element);
    _align->setMaps(element);
    _style->setMaps(element);
    if (_direction)
        _direction->setElement(element);
}

// The form must not have a layout yet, as this installs one. The caller adds its rows to the
// returned column, which belongs to the scrolled content and not to the form's own layout.
QVBoxLayout *labelFormScrollingColumn(QWidget *form)
{
    auto *outer = new QVBoxLayout(form);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(form);
    scroll->setFrameShape(QFrame::NoFrame);
    // Its rows' controls are the stops of Tab (it scrolls to the one with the keyboard); it shows no focus itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    // Makes the content follow the width of the view. With the horizontal bar switched off,
    // content wider than the view would be cut off with no bar to reach it.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    // The rows keep their own heights at the top; what the panel has to spare goes below the last one.
    auto *packed = new QVBoxLayout(content);
    packed->setContentsMargins(12, 12, 12, 12);
    packed->setSpacing(0);
    auto *column = new QVBoxLayout;
    column->setSpacing(12);
    packed->addLayout(column);
    // The stretch sits in the outer layout, after the returned column, so rows added later still
    // land above it.
    packed->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll);
    return column;
}
