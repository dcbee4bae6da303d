#pragma once

#include "forms/form_icons.h"
#include "forms/label_align_row.h"
#include "forms/label_font_row.h"
#include "forms/label_form_values.h"
#include "forms/label_spacing_row.h"
#include "forms/label_style_row.h"

#include <QAbstractButton>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class LabelFormNumberInput;
class QPlainTextEdit;
class QVBoxLayout;

// A 28 px high button of the table form with a drawn 18 px picture: dark while enabled, grey and inert while
// disabled.
class TableIconButton : public QAbstractButton {
    Q_OBJECT
public:
    TableIconButton(FormIcon icon, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FormIcon _icon;
};

// The form of one selected table: the text of the selected cells, their text style (the rows show the first
// selected cell's effective style, or cell (0, 0)'s when none is selected), split and merge, the border
// width, the numbers of rows and columns and the cell size in millimetres. It never changes the map: a number
// field reports what was typed when the typing is done (Enter, leaving the field, an arrow step, or a pause for
// the border and the sizes; typing that ends with nothing readable takes back what its pauses reported), and a
// new map from the owner rewrites the fields without a report, but for the one the user is in, which reads it once
// left.
class TableLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    // One report carries exactly one value.
    struct LayoutChange {
        std::optional<int> tableRows;           // 1 to 99
        std::optional<int> tableCols;           // 1 to 99
        std::optional<double> tableBorderWidth; // as typed to two decimals, at most 999
        // Element pixels: millimetres (0.1 to 9999, two decimals) × pixelsPerMillimetre.
        std::optional<double> tableCellWidth;
        std::optional<double> tableCellHeight; // likewise
        // Sent at a pause in the typing: to show at once, and to make one undo step with the report that ends
        // the typing.
        bool whileTyping = false;
    };
    // Each may be empty. The style reports are meant for the selected cells, or the whole table when none is
    // selected; the alignment row has left, centre and right only, the style row no invert.
    struct Reports {
        LabelFontRow::OnChanged onFontChanged;
        LabelSpacingRow::OnChanged onSpacingChanged;
        LabelAlignRow::OnTextAlignChanged onTextAlignChanged;
        LabelStyleRow::OnChanged onStyleChanged;
        std::function<void(const LayoutChange &change)> onLayoutChanged;
        // A size or border typed with pauses ended with nothing readable, or Escape: what the pauses sent goes back.
        std::function<void()> onLayoutTypingTakenBack;
        // The whole new text of every selected cell.
        std::function<void(const QString &text)> onCellTextChanged;
        std::function<void()> onMergeCells;
        std::function<void()> onSplitCells;
    };
    enum NumberField { border, rows, cols, cellWidth, cellHeight };

    // `pixelsPerMillimetre`: the label's 15 × fit, for the cell sizes.
    TableLabelSettingsForm(ElementMapRef element, double pixelsPerMillimetre, Reports reports,
                           QWidget *parent = nullptr);

    // A map that is not the one read before rewrites every number field the user is not in, and the cell
    // text, without reports.
    void setElement(ElementMapRef element);

    QPlainTextEdit *cellTextField() const { return _cellContentCtrl; }
    LabelFormNumberInput *numberField(NumberField field) const { return _numberFields[field]; }
    TableIconButton *splitButton() const { return _split; }
    TableIconButton *mergeButton() const { return _merge; }
    LabelFontRow *fontRow() const { return _font; }
    LabelSpacingRow *spacingRow() const { return _spacing; }
    LabelAlignRow *alignRow() const { return _align; }
    LabelStyleRow *styleRow() const { return _style; }

private:
    QWidget *_buildCellTextField();
    void _buildTextStyleRows(QVBoxLayout *column);
    QWidget *_buildCellOperations();
    // The captioned number fields, by NumberField.
    std::array<QWidget *, 5> _buildNumberGroups();
    QString _derivedText(NumberField field) const;
    QString _strCellContent() const;
    void _showSelectionState();
    void _showStored(NumberField field);
    // Enter, leaving the field or a typing pause: reports what was typed, if anything.
    void _onNumberCommitted(NumberField field);
    void _onNumberTextChanged(NumberField field, bool whileTyping = false);
    // Escape while typing: what the pauses sent goes back, and the field shows the value again.
    void _takeBackTyping(NumberField field);
    void _onCellContentChanged();
    void _step(NumberField field, int direction);
    void _fitCellTextHeight();

    ElementMapRef _element;
    double _pixelsPerMillimetre;
    Reports _reports;
    bool _syncingCellText = false;
    // Typed and not yet reported, by NumberField.
    std::array<bool, 5> _typed{};
    // Typed, and reported at a pause of the typing, by NumberField.
    std::array<bool, 5> _sentAtPause{};
    QPlainTextEdit *_cellContentCtrl;
    std::array<LabelFormNumberInput *, 5> _numberFields{};
    TableIconButton *_split;
    TableIconButton *_merge;
    LabelFontRow *_font;
    LabelSpacingRow *_spacing;
    LabelAlignRow *_align;
    LabelStyleRow *_style;
};
