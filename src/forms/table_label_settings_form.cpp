/*
 * Shows one table element in editable fields and turns edits into reports, never writing to the
 * element itself. Typing in a number field only sets a flag; a commit, a pause or an arrow then
 * parses the text, limits it and sends one layout change. The owner is expected to answer with a
 * new element through setElement, which refills the fields. Two flags per number field, typed and
 * sent at a pause, decide whether the end of typing reports, takes back or does nothing, so each
 * path that ends typing has to clear them.
 */
#include "forms/table_label_settings_form.h"

#include "forms/field_value_watch.h"
#include "platform/focus_frame.h"
#include "forms/form_icons.h"
#include "forms/form_number_readers.h"
#include "forms/label_form_field_group.h"
#include "forms/label_text_rows.h"
#include "model/label_table_data.h"
#include "model/label_table_editing.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr int minCellTextLines = 2; // room for the hint
constexpr int maxCellTextLines = 5;
// Beyond these a number field reports its cap: a border or a cell wider than any label is a typing slip.
constexpr double maxBorderWidth = 999;
constexpr double maxCellMillimetres = 9999;
constexpr double minCellMillimetres = 0.1;
constexpr double defaultBorderWidth = 2;
constexpr int defaultCount = 2;
constexpr double defaultTableWidth = 80;
constexpr double defaultTableHeight = 60;
const QColor enabledIcon(0xFF1A1D1F);
const QColor disabledIcon(0xFFB5BDC6);

// A real number as its shortest text, with at least one decimal: 2.5, 3.0.
QString shortestRealText(double value)
{
    // QString::number writes a point whatever the system's locale, so looking for '.' is enough: 3
    // becomes "3.0" and 2.5 stays. A text with an exponent is left alone, as ".0" after it would
    // not be a number.
    QString text = QString::number(value, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

TableIconButton::TableIconButton(FormIcon icon, QWidget *parent) : QAbstractButton(parent), _icon(icon)
{
    setFixedHeight(28);
    setMinimumWidth(28);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it is; Tab reaches it.
    setFocusPolicy(Qt::TabFocus);
}

void TableIconButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(brand::borderGrey), 0.6));
    painter.setBrush(QColor(0xFFF5F5F5));
    // The inset of 0.3 is half the pen's width, so the whole outline falls inside the widget and
    // is not clipped at its edges.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.3, 0.3, -0.3, -0.3), 4, 4);
    const QPointF centre = QRectF(rect()).center();
    paintFormIcon(painter, _icon, QRectF(centre.x() - 9, centre.y() - 9, 18, 18),
                  isEnabled() ? enabledIcon : disabledIcon);
    paintFocusFrame(painter, *this, 4);
}

// The element must not be null, as the build methods called here read it at once. They also fill
// the members used further down, so they have to run before the connection and the last two calls.
TableLabelSettingsForm::TableLabelSettingsForm(ElementMapRef element, double pixelsPerMillimetre, Reports reports,
                                               QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _pixelsPerMillimetre(pixelsPerMillimetre),
      _reports(std::move(reports))
{
    QVBoxLayout *column = labelFormScrollingColumn(this);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("table_label_content"))));
    column->addWidget(_buildCellTextField());

    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("text_label_settings"))));
    _buildTextStyleRows(column);

    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("table_label_layout"))));
    QWidget *operations = _buildCellOperations();
    // The array is indexed by NumberField, so the order on screen can differ from the order of the
    // enum: columns stand left of rows below.
    const std::array<QWidget *, 5> groups = _buildNumberGroups();
    column->addWidget(labelFormTwoColumns(
        new LabelFormFieldGroup(trKey(QStringLiteral("table_label_operations")), operations), groups[border]));
    column->addWidget(labelFormTwoColumns(groups[cols], groups[rows]));
    column->addWidget(labelFormTwoColumns(groups[cellWidth], groups[cellHeight]));

    // Connected only after the field has its first text, so filling it is not reported. The height
    // was not fitted by that filling either, hence the call by hand below.
    connect(_cellContentCtrl, &QPlainTextEdit::textChanged, this, [this] {
        _fitCellTextHeight();
        _onCellContentChanged();
    });
    _fitCellTextHeight();
    _showSelectionState();
}

QWidget *TableLabelSettingsForm::_buildCellTextField()
{
    _cellContentCtrl = makeFormContentField(_strCellContent(), trKey(QStringLiteral("table_label_content_hint")));
    _cellContentCtrl->setStyleSheet(
        QStringLiteral("QPlainTextEdit { border: 0.6px solid %1; border-radius: 4px; background: %2; }"
                       " QPlainTextEdit:focus { border: 1px solid %3; }")
            .arg(brand::css(brand::lineGrey), brand::css(brand::fieldGrey), brand::css(brand::blue)));
    // Its height follows its lines; an expanding field would spread the whole column over the panel.
    _cellContentCtrl->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    return _cellContentCtrl;
}

void TableLabelSettingsForm::_buildTextStyleRows(QVBoxLayout *column)
{
    // One computed style is shared by the four rows, so they all describe the same cell.
    const auto styleSource = std::make_shared<const Json>(tableEffectiveTextStyleForFirstSelection(*_element));
    _font = new LabelFontRow(_element, styleSource, _reports.onFontChanged);
    _spacing = new LabelSpacingRow(_element, styleSource, _reports.onSpacingChanged);
    _align = new LabelAlignRow(_element, styleSource, _reports.onTextAlignChanged, nullptr, false, true);
    _style = new LabelStyleRow(_element, styleSource, _reports.onStyleChanged, false);
    for (QWidget *row : std::initializer_list<QWidget *>{_font, _spacing, _align, _style})
        column->addWidget(row);
}

QWidget *TableLabelSettingsForm::_buildCellOperations()
{
    _split = new TableIconButton(FormIcon::TableSplit);
    _merge = new TableIconButton(FormIcon::TableMerge);
    // The callback is tested at the click, so an empty report leaves the button without effect.
    connect(_split, &QAbstractButton::clicked, this, [this] {
        if (_reports.onSplitCells)
            _reports.onSplitCells();
    });
    connect(_merge, &QAbstractButton::clicked, this, [this] {
        if (_reports.onMergeCells)
            _reports.onMergeCells();
    });
    auto *operations = new QWidget;
    auto *operationRow = new QHBoxLayout(operations);
    operationRow->setContentsMargins(0, 0, 0, 0);
    operationRow->setSpacing(8);
    operationRow->addWidget(_split, 1);
    operationRow->addWidget(_merge, 1);
    return operations;
}

std::array<QWidget *, 5> TableLabelSettingsForm::_buildNumberGroups()
{
    // In the order of NumberField, whose values index this array: border is 0 and cellHeight is 4.
    // Changing one order without the other would put captions on the wrong fields.
    const std::array<const char *, 5> captions{"table_label_line_width", "table_label_rows", "table_label_cols",
                                               "table_label_col_width", "table_label_row_height"};
    std::array<QWidget *, 5> groups{};
    for (const NumberField field : {border, rows, cols, cellWidth, cellHeight}) {
        auto *input = new LabelFormNumberInput(field == rows || field == cols, QString());
        // Set before the callbacks are attached, so the first text cannot be taken for typing.
        input->setText(_derivedText(field));
        input->onIncrement = [this, field] { _step(field, +1); };
        input->onDecrement = [this, field] { _step(field, -1); };
        // What is typed applies when the typing is done: Enter, leaving the field, an arrow, or (for the sizes) a
        // pause. Applied key by key, "12" would store 1 first and the field would read back "1.00" under the
        // keys; a count would also pass through 1 row and lose the cells beyond it, so it waits for no pause.
        input->onTyping = [this, field] { _typed[field] = true; };
        input->onChanged = [this, field] { _onNumberCommitted(field); };
        if (field != rows && field != cols) {
            // A pause reports but leaves the typed flag set, so the commit that follows still
            // sends the final report, the one without whileTyping.
            input->onTypingPause = [this, field] { _onNumberTextChanged(field, true); };
            input->commitAfterTypingPause(FormNumberInput::typingPauseMs);
        }
        input->onTypingTakenBack = [this, field] { _takeBackTyping(field); };
        _numberFields[field] = input;
        groups[field] = new LabelFormFieldGroup(trKey(QLatin1String(captions[field])), input);
    }
    return groups;
}

// Compares pointers, not contents: a change shows only when the owner hands over a new map. A null
// element is ignored and the old one kept.
void TableLabelSettingsForm::setElement(ElementMapRef element)
{
    if (!element || element.get() == _element.get())
        return;
    _element = std::move(element);
    for (const NumberField field : {border, rows, cols, cellWidth, cellHeight}) {
        // A field the user is in is theirs: it reads the stored value again once left.
        if (!_numberFields[field]->hasInputFocus())
            _showStored(field);
    }
    // setPlainText emits textChanged before it returns. The flag stops that signal from being
    // reported as an edit, while the height is still fitted to the new text.
    _syncingCellText = true;
    const QString cellText = _strCellContent();
    // Equal text is not set again, because setPlainText would reset the cursor and the undo
    // history while the user types.
    if (_cellContentCtrl->toPlainText() != cellText)
        _cellContentCtrl->setPlainText(cellText);
    _syncingCellText = false;
    const auto styleSource = std::make_shared<const Json>(tableEffectiveTextStyleForFirstSelection(*_element));
    _font->setMaps(_element, styleSource);
    _spacing->setMaps(_element, styleSource);
    _align->setMaps(_element, styleSource);
    _style->setMaps(_element, styleSource);
    // The selection is read from the element too, so a new map can change what may be edited,
    // split or merged.
    _showSelectionState();
}

// The text a number field shows for the stored element. _showStored writes it into the field, and
// _step falls back on it when a cell size cannot be read.
QString TableLabelSettingsForm::_derivedText(NumberField field) const
{
    switch (field) {
    case border: {
        // A missing width shows the default of 2. A width stored as an integer is written whole;
        // any other is rounded, so 1.234 reads "1.23" and 3.0 reads "3.0".
        const auto stored = formOptionalNumber(*_element, "tableBorderWidth");
        if (!stored)
            return shownWholeNumber(defaultBorderWidth);
        // A width the table got by a resize is shown to two decimals, as typed and stepped ones are.
        return _element->at("tableBorderWidth").is_number_integer()
                   ? shownWholeNumber(*stored)
                   : shortestRealText(std::round(*stored * 100) / 100);
    }
    case rows:
    case cols: {
        // A count stored with a fraction is cut, not rounded: 2.9 shows as 2.
        const double stored = formNumber(*_element, field == rows ? "tableRows" : "tableCols", defaultCount);
        return shownWholeNumber(std::trunc(stored));
    }
    case cellWidth:
        // The element stores the size of the whole table, so the cell size is an even share of it:
        // 600 px over 4 columns at 15 px per millimetre shows 10 mm.
        return shownFixedDecimals(
            formNumber(*_element, "width", defaultTableWidth) / tableReadColCount(*_element) / _pixelsPerMillimetre, 2);
    case cellHeight:
        return shownFixedDecimals(formNumber(*_element, "height", defaultTableHeight) / tableReadRowCount(*_element)
                                      / _pixelsPerMillimetre,
                                  2);
    }
    return QString();
}

QString TableLabelSettingsForm::_strCellContent() const
{
    return tableCommonTextForSelection(*_element);
}

void TableLabelSettingsForm::_showSelectionState()
{
    // With no cell selected there is nothing to write the text to, so the field can only be read.
    _cellContentCtrl->setReadOnly(tableParseCellSelection(*_element).empty());
    _split->setEnabled(tableCanSplitSelection(*_element));
    _merge->setEnabled(tableCanMergeSelection(*_element));
}

void TableLabelSettingsForm::_showStored(NumberField field)
{
    _numberFields[field]->setText(_derivedText(field));
}

// Taking the flag while testing it makes Enter followed by leaving the field report once, and
// leaving an untouched field report nothing.
void TableLabelSettingsForm::_onNumberCommitted(NumberField field)
{
    if (std::exchange(_typed[field], false))
        _onNumberTextChanged(field);
    // Comes after the report, so a map the owner hands back during it is the one shown. This also
    // replaces unreadable text with the stored value.
    if (!_numberFields[field]->hasInputFocus())
        _showStored(field);
}

// Parses the field's text and sends it as one layout change. With whileTyping the value is
// provisional and is remembered in _sentAtPause; without it the typing is over and that flag is
// cleared.
void TableLabelSettingsForm::_onNumberTextChanged(NumberField field, bool whileTyping)
{
    if (!_reports.onLayoutChanged)
        return;
    const QString text = _numberFields[field]->text();
    LayoutChange change;
    change.whileTyping = whileTyping;
    // The end of a typing whose pauses reported a value: nothing readable takes it back.
    const bool sentAtPause = !whileTyping && std::exchange(_sentAtPause[field], false);
    const auto unreadable = [&] {
        if (sentAtPause && _reports.onLayoutTypingTakenBack)
            _reports.onLayoutTypingTakenBack();
    };
    if (field == rows || field == cols) {
        // Limited while still 64 bits wide, so a huge number cannot overflow the int: 150 becomes
        // 99 and 0 becomes 1.
        const std::optional<std::int64_t> typed = parseWholeNumber(text);
        if (!typed)
            return unreadable();
        const int count = int(std::clamp<std::int64_t>(*typed, 1, 99));
        (field == rows ? change.tableRows : change.tableCols) = count;
    } else {
        // Sizes are rounded, limited and only then turned into pixels: 12.346 mm gives 12.35, or
        // 185.25 px at 15 px per millimetre, and 0.04 is raised to 0.1. A border of 1500 becomes
        // 999.
        const std::optional<double> typed = parseDecimalNumber(text);
        if (!typed)
            return unreadable();
        // Set only for a readable value. A pause on unreadable text returns above and keeps the
        // mark of an earlier pause, so the end of the typing can still take that one back.
        _sentAtPause[field] = whileTyping;
        // Held to what the field takes and to the decimals it shows, so that it shows what is stored.
        if (field == border)
            change.tableBorderWidth = std::round(std::min(*typed, maxBorderWidth) * 100) / 100;
        else
            (field == cellWidth ? change.tableCellWidth : change.tableCellHeight) =
                std::clamp(std::round(*typed * 100) / 100, minCellMillimetres, maxCellMillimetres)
                * _pixelsPerMillimetre;
    }
    _reports.onLayoutChanged(change);
}

void TableLabelSettingsForm::_takeBackTyping(NumberField field)
{
    // Cleared first, so leaving the field later does not commit the abandoned text.
    _typed[field] = false;
    if (std::exchange(_sentAtPause[field], false) && _reports.onLayoutTypingTakenBack)
        _reports.onLayoutTypingTakenBack();
    // Last, so that the field shows the element as it stands after the owner has taken the change
    // back.
    _showStored(field);
}

void TableLabelSettingsForm::_onCellContentChanged()
{
    // Text set by setElement is not an edit, and without a selected cell there is no target for
    // the report.
    if (_syncingCellText || tableParseCellSelection(*_element).empty() || !_reports.onCellTextChanged)
        return;
    _reports.onCellTextChanged(_cellContentCtrl->toPlainText());
}

// Works out the next value from the text in the field, not from the stored one, so an arrow goes
// on from what was just typed. The result is written back to the field and reported as a finished
// edit.
void TableLabelSettingsForm::_step(NumberField field, int direction)
{
    LabelFormNumberInput *input = _numberFields[field];
    const QString text = input->text();
    QString stepped;
    switch (field) {
    case border: {
        // Unreadable text counts as 2. Steps are 0.5 and stop at 0.5 going down: 1.25 goes up to
        // 1.75, and 0.7 goes down to 0.5.
        const double t = parseDecimalNumber(text).value_or(defaultBorderWidth);
        const double next = direction > 0 ? t + 0.5 : std::max(t - 0.5, 0.5);
        stepped = shortestRealText(std::min(next, maxBorderWidth));
        break;
    }
    case rows:
    case cols: {
        // Limiting to 0..100 before adding keeps the sum from overflowing and lets a value outside
        // the range step to its nearest end: 150 down gives 99, 0 up gives 1.
        const std::int64_t n = std::clamp<std::int64_t>(parseWholeNumber(text).value_or(defaultCount), 0, 100);
        stepped = QString::number(std::clamp<std::int64_t>(n + direction, 1, 99));
        break;
    }
    case cellWidth:
    case cellHeight: {
        // Unreadable text falls back to the stored size, then to 1 mm. From 0.30 a step down stops
        // at 0.1.
        const double m = parseDecimalNumber(text).value_or(parseDecimalNumber(_derivedText(field)).value_or(1.0));
        const double next = direction > 0 ? m + 0.5 : std::max(m - 0.5, minCellMillimetres);
        stepped = shownFixedDecimals(std::min(next, maxCellMillimetres), 2);
        break;
    }
    }
    // An arrow commits the text typed before it; at the end of its range it changes nothing.
    const bool typed = std::exchange(_typed[field], false);
    // With rows at 99 the up arrow gives "99" again and nothing is sent, unless that 99 was typed
    // and still waits to be reported.
    if (stepped == text && !typed)
        return;
    // The text has to be set first, because the report reads its value from the field.
    input->setText(stepped);
    _onNumberTextChanged(field);
}

void TableLabelSettingsForm::_fitCellTextHeight()
{
    // Counts paragraphs, not wrapped lines: one paragraph gets the height of 2 lines, eight get
    // that of 5.
    const int lines = std::clamp(_cellContentCtrl->document()->blockCount(), minCellTextLines, maxCellTextLines);
    // The document margin and the frame each count twice, for top and bottom.
    const int margins =
        int(_cellContentCtrl->document()->documentMargin() * 2) + _cellContentCtrl->frameWidth() * 2 + 4;
    _cellContentCtrl->setFixedHeight(_cellContentCtrl->fontMetrics().lineSpacing() * lines + margins);
}
