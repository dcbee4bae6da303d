#pragma once

#include <QGraphicsOpacityEffect>
#include <QPixmap>

// An opacity effect that draws a picture taken beforehand instead of its widget: the widget's children are
// not painted through it, so effects inside them (shadows, dims) never nest in this one. Until it has a
// picture it draws nothing.
class SnapshotFade : public QGraphicsOpacityEffect {
    Q_OBJECT
public:
    using QGraphicsOpacityEffect::QGraphicsOpacityEffect;

    void setPicture(const QPixmap &picture);
    bool hasPicture() const { return !_picture.isNull(); }

protected:
    void draw(QPainter *painter) override;

private:
    QPixmap _picture;
};
