/*
 * Paints the stored picture at the effect's opacity times the painter's own, then restores the
 * painter's opacity for later drawing.
 */
#include "forms/snapshot_fade.h"

#include <QPainter>

void SnapshotFade::setPicture(const QPixmap &picture)
{
    _picture = picture;
    update();
}

void SnapshotFade::draw(QPainter *painter)
{
    if (_picture.isNull())
        return;
    const qreal before = painter->opacity();
    painter->setOpacity(before * opacity());
    painter->drawPixmap(QPoint(0, 0), _picture);
    painter->setOpacity(before);
}
