/*
 * Places the in-place editor over a table cell and writes its text back into the table's contents
 * grid.
 */
#include "elements/table_cell_edit.h"

#include "model/element_map.h"
#include "model/label_table_data.h"
#include "model/map_readers.h"

namespace {

constexpr double editorInset = 2;

} // namespace

std::optional<TableCellEditorPlacement> tableCellEditorPlacement(Json &table, int row, int col)
{
    const QRectF box = labelElementDrawBox(table);
    const double width = box.width();
    const double height = box.height();
    const QRectF region = tableMergedAnchorCellRect(table, row, col, width, height);
    // Written as a negated test so that a NaN width or height also gives no placement.
    if (!(region.width() > 0 && region.height() > 0))
        return std::nullopt;
    const TableTextGrid contents = tableReadCellContentsSnapshot(table);
    // The row is checked before contents[row] is read; in a grid of 2 rows, row 2 stops there and
    // the editor opens empty.
    const bool inside = row >= 0 && col >= 0 && row < int(contents.size()) && col < int(contents[row].size());
    return TableCellEditorPlacement{region.adjusted(editorInset, editorInset, -editorInset, -editorInset),
                                    inside ? contents[row][col] : QString(),
                                    tableCellTextStyleFromEffectiveMap(tableEffectiveTextStyleMapAt(table, row, col))};
}

void storeTableCellText(Json &table, int row, int col, const QString &text)
{
    // The reference points into the table, so the assignment below changes the element itself.
    Json &contents = tableEnsureCellContents(table);
    if (row >= 0 && col >= 0 && row < int(contents.size()) && col < int(contents[row].size()))
        contents[row][col] = text.toStdString();
}
