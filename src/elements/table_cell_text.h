#pragma once

#include "model/label_json.h"
#include "model/text_layout_style.h"

#include <QColor>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

class QPainter;

// How one cell's text is drawn, built from the cell's effective style map.
struct TableCellTextStyle {
    // Font, size (at least 6 px), letter spacing, line height (font size plus line spacing), decoration
    // and colour (with the cell's opacity as alpha); always upright.
    TextLayoutStyle text;
    bool italic = false;   // drawn upright and sheared
    bool reversed = false; // the characters of each line in reverse order
    int align = 1;         // 0 left, 1 centre, 2 right, 3 justified

    bool operator==(const TableCellTextStyle &) const = default;
};

// Text colour of a cell: RRGGBB with every "#" removed and padded on the left with "0"; none or
// unreadable text gives #2F3133.
QColor tableParseFontColor(const std::optional<QString> &text);
// 0..3 from `textAlign`: integers clamped, reals rounded half away from zero then clamped, anything else 1.
int tableTextAlignIndexFromMap(const Json &style);
// Raises LabelDataTypeError for a value of another kind than its key takes.
TableCellTextStyle tableCellTextStyleFromEffectiveMap(const Json &style);
// The text alignment of a cell (0 left, 1 centre, 2 right, 3 spread), shared by painting and editing.
Qt::Alignment tableCellTextAlignment(int alignIndex);

// Lays out and paints the texts of one table's cells, each inside its region rectangle, 2 px in from every
// side: as many lines as the region's height holds, centred vertically, clipped to the inner rectangle. Each
// text is laid out once: cells with the same text, style and size (a column of repeated values, a grid of
// filler) share one layout, placed in each.
class TableCellTextPainter {
public:
    TableCellTextPainter();
    ~TableCellTextPainter();
    TableCellTextPainter(const TableCellTextPainter &) = delete;
    TableCellTextPainter &operator=(const TableCellTextPainter &) = delete;

    void paint(QPainter &painter, const QString &text, const TableCellTextStyle &style, const QRectF &region);

private:
    struct Layouts;
    std::unique_ptr<Layouts> _layouts;
};
