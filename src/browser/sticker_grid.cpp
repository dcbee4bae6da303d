/*
 * Lays out, paints and hit-tests square picture cells by arithmetic, without a widget per cell.
 * cellRect turns an index into a place in the viewport and _cellAt does the reverse; both rest on
 * _cellSide and the scroll value, so a change to the layout must be made in both. The scroll range
 * depends on the list and the viewport size and is computed again when either changes. A tap
 * counts only if press and release hit the same cell.
 */
#include "browser/sticker_grid.h"

#include "elements/label_image_content.h"
#include "elements/label_picture_store.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

StickerGrid::StickerGrid(QWidget *parent) : QAbstractScrollArea(parent)
{
    setObjectName(QStringLiteral("stickerGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setCursor(Qt::PointingHandCursor);
    verticalScrollBar()->setSingleStep(24);
    // A web picture that arrives is drawn at once.
    connect(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled, viewport(),
            qOverload<>(&QWidget::update));
}

// Forgetting the pressed cell keeps a press made on the old list from tapping a sticker of the new
// one on release.
void StickerGrid::setAddresses(const QStringList &addresses)
{
    _addresses = addresses;
    _pressedCell = -1;
    verticalScrollBar()->setValue(0);
    _updateScrollRange();
    viewport()->update();
}

int StickerGrid::_cellSide() const
{
    // Two margins and two gaps come off before dividing: a viewport 210 wide gives (210 - 16 - 16)
    // / 3 = 59. The minimum of 1 keeps a very narrow viewport from giving a zero or negative side.
    return std::max(1, (viewport()->width() - 2 * gap - (columns - 1) * gap) / columns);
}

QRect StickerGrid::cellRect(int index) const
{
    const int side = _cellSide();
    const int column = index % columns;
    const int row = index / columns;
    // With a side of 59, index 4 is column 1, row 1, at x = 8 + 67 = 75 and y = 75 minus the
    // scroll value.
    return {gap + column * (side + gap), gap + row * (side + gap) - verticalScrollBar()->value(), side, side};
}

int StickerGrid::_cellAt(QPoint position) const
{
    const int side = _cellSide();
    const int y = position.y() + verticalScrollBar()->value() - gap;
    const int x = position.x() - gap;
    // Each step of side + gap starts with the cell and ends with the gap. With a side of 59,
    // remainders 59 to 66 lie between cells and hit nothing.
    if (x < 0 || y < 0 || x % (side + gap) >= side || y % (side + gap) >= side)
        return -1;
    const int column = x / (side + gap);
    const int index = (y / (side + gap)) * columns + column;
    // Pixels left over from the division can give a column of 3 at the right edge; unchecked, that
    // would name the first cell of the next row.
    return column < columns && index < _addresses.size() ? index : -1;
}

void StickerGrid::_updateScrollRange()
{
    // Rounds up, so a partly filled row counts: 7 stickers take (7 + 2) / 3 = 3 rows.
    const int rows = (int(_addresses.size()) + columns - 1) / columns;
    const int height = rows == 0 ? 0 : gap + rows * (_cellSide() + gap);
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, height - viewport()->height()));
}

void StickerGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    _updateScrollRange();
}

void StickerGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Qt::white);
    // A sticker still decoding shows once it has settled: the grid never waits for a worker.
    const LabelPicturesDrawnWhenReady picturesInBackground;
    const int side = _cellSide();
    // Painting starts at the first row that can still be seen. With a side of 59 and a scroll of
    // 150, (150 - 8) / 67 = 2, and row 1 ends above the viewport.
    const int firstRow = std::max(0, (verticalScrollBar()->value() - gap) / (side + gap));
    for (int index = firstRow * columns; index < _addresses.size(); ++index) {
        const QRect cell = cellRect(index);
        if (cell.top() > viewport()->height())
            break;
        paintLabelImageContent(painter, cell, LabelImageFit::Contain, _addresses[index].trimmed());
    }
}

void StickerGrid::mousePressEvent(QMouseEvent *event)
{
    _pressedCell = event->button() == Qt::LeftButton ? _cellAt(event->position().toPoint()) : -1;
}

void StickerGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // The pressed cell is cleared before the signal goes out, so a receiver that changes the list
    // finds no press pending.
    const int pressed = std::exchange(_pressedCell, -1);
    if (event->button() == Qt::LeftButton && pressed >= 0 && pressed == _cellAt(event->position().toPoint()))
        Q_EMIT stickerTapped(_addresses[pressed]);
}
