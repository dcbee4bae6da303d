/*
 * Lays out items in rows of equal tiles that fill the width, adding columns as it grows. One
 * routine both measures and places, so the height promised for a width matches the tiles set in
 * it. The grid is worked out anew on each call and nothing is cached.
 */
#include "forms/tile_grid_layout.h"

#include <QWidget>

#include <cmath>

TileGridLayout::TileGridLayout(int maxTileWidth, int spacing, double aspectRatio, QWidget *parent)
    : QLayout(parent), _maxTileWidth(maxTileWidth), _spacing(spacing), _aspectRatio(aspectRatio)
{
}

TileGridLayout *TileGridLayout::forLabelTiles(QWidget *parent)
{
    return new TileGridLayout(LabelTiles::maxTileWidth, LabelTiles::spacing, LabelTiles::aspectRatio, parent);
}

TileGridLayout::~TileGridLayout()
{
    // The layout owns its items; takeAt gives null once the list is empty, which ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void TileGridLayout::addItem(QLayoutItem *item)
{
    _items.append(item);
}

QLayoutItem *TileGridLayout::itemAt(int index) const
{
    return index >= 0 && index < _items.size() ? _items.at(index) : nullptr;
}

QLayoutItem *TileGridLayout::takeAt(int index)
{
    return index >= 0 && index < _items.size() ? _items.takeAt(index) : nullptr;
}

QSize TileGridLayout::sizeHint() const
{
    return minimumSize();
}

QSize TileGridLayout::minimumSize() const
{
    const QMargins margins = contentsMargins();
    // Asks for no height beyond the margins, since the height needed depends on the width and
    // comes from heightForWidth.
    return QSize(margins.left() + margins.right() + 80, margins.top() + margins.bottom());
}

TileGridLayout::Grid TileGridLayout::_grid(int innerWidth) const
{
    Grid grid;
    // Rounding the count up keeps tiles from exceeding the maximum width, and at least one column
    // keeps the divisions valid. For 500 px, a maximum of 120 and spacing 10, 510 / 130 gives 4
    // columns of 117.5 px.
    grid.columns = std::max(1, int(std::ceil(double(innerWidth + _spacing) / (_maxTileWidth + _spacing))));
    grid.tileWidth = std::max(1.0, double(innerWidth - (grid.columns - 1) * _spacing) / grid.columns);
    grid.tileHeight = grid.tileWidth / _aspectRatio;
    return grid;
}

int TileGridLayout::heightForWidth(int width) const
{
    return _arrange(QRect(0, 0, width, 0), false);
}

void TileGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    _arrange(rect, true);
}

int TileGridLayout::_arrange(const QRect &rect, bool apply) const
{
    const QRect inner = rect.marginsRemoved(contentsMargins());
    const Grid grid = _grid(inner.width());
    // Rounds up, so a part-filled last row counts: 9 items in 4 columns make 3 rows.
    const qsizetype rows = (_items.size() + grid.columns - 1) / grid.columns;
    if (apply) {
        for (qsizetype i = 0; i < _items.size(); ++i) {
            // Positions come from the unrounded tile size, so rounding errors do not add up along
            // a row.
            const double x = inner.x() + (i % grid.columns) * (grid.tileWidth + _spacing);
            const double y = inner.y() + (i / grid.columns) * (grid.tileHeight + _spacing);
            _items[i]->setGeometry(
                QRect(qRound(x), qRound(y), int(std::floor(grid.tileWidth)), int(std::floor(grid.tileHeight))));
        }
    }
    const QMargins margins = contentsMargins();
    // Spacing lies only between rows, and an empty layout must not count minus one gap.
    const double content = rows == 0 ? 0 : rows * grid.tileHeight + (rows - 1) * _spacing;
    return margins.top() + margins.bottom() + int(std::ceil(content));
}
