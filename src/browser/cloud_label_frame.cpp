/*
 * Keeps a label's place in the layout, makes its tile on the first fill() and paints the selection
 * ring around it. Until the tile exists, sizeHint() answers with the given empty size, so the
 * layout can be made without it.
 */
#include "browser/cloud_label_frame.h"

#include "platform/brand_palette.h"

#include <QPainter>
#include <QRegion>
#include <QVBoxLayout>

#include <utility>

CloudLabelFrame::CloudLabelFrame(QString labelId, std::function<QWidget *()> build, QSize emptySize, QWidget *parent)
    : QWidget(parent), _labelId(std::move(labelId)), _build(std::move(build)), _emptySize(emptySize)
{
    setObjectName(QStringLiteral("cloudLabelFrame"));
    auto *inner = new QVBoxLayout(this);
    // Leaves the outermost pixel free of the tile, which would otherwise cover the ring painted
    // there.
    inner->setContentsMargins(1, 1, 1, 1);
}

void CloudLabelFrame::setSelected(bool selected)
{
    if (selected == _selected)
        return;
    _selected = selected;
    // Only a ring wide enough for the rounded corners: the tile inside, with its thumbnail, is not drawn again.
    update(QRegion(rect()) - QRegion(rect().adjusted(4, 4, -4, -4)));
}

void CloudLabelFrame::fill()
{
    if (_tile || !_build)
        return;
    // The builder is taken out as it is called, so it cannot run twice and its captures are freed
    // afterwards.
    _tile = std::exchange(_build, nullptr)();
    layout()->addWidget(_tile);
    _tile->show();
}

QSize CloudLabelFrame::sizeHint() const
{
    return _tile ? QWidget::sizeHint() : _emptySize;
}

void CloudLabelFrame::paintEvent(QPaintEvent *)
{
    if (!_selected)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(brand::blue), 1));
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
}
