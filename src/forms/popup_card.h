#pragma once

#include "platform/brand_palette.h"

#include <QColor>
#include <QWidget>

class QGraphicsEffect;

// The card of the popup layer's lists and menus: white, corner radius 8, a soft shadow (elevation 8, black at
// 26 %). Presses on it never reach the layer's barrier.
class PopupCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int cornerRadius = 8;

    explicit PopupCard(QWidget *parent = nullptr, int radius = cornerRadius);
    // The card's shadow, for a parent that casts it around several cards (which would otherwise clip it).
    static QGraphicsEffect *makeShadow(QObject *parent);
    int radius() const { return _radius; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _radius;
};

// One clickable row of a popup list or menu: an optional icon, a text and an optional right chevron, with a
// hover and press highlight kept inside the rounded card it lies on.
struct PopupRowLook {
    int textPx = 14;
    QColor textColour = QColor(brand::text);
    int leftPadding = 16;
    QColor hover = QColor(0, 0, 0, 10);
    QColor pressed = QColor(0, 0, 0, 26);
    bool chevron = false;
};

class PopupRow : public QWidget {
    Q_OBJECT
public:
    using Look = PopupRowLook;

    PopupRow(const QString &text, const Look &look, QWidget *parent = nullptr);
    const QString &text() const { return _text; }
    const Look &look() const { return _look; }
    // An 18 × 18 icon before the text, 8 px apart.
    void setIcon(const QIcon &icon);
    // A widget shown in place of the text (a drawn sample).
    void setChild(QWidget *child);
    // Drawn highlighted whatever the pointer does (an open branch).
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    // Whether the pointer over the row highlights it by itself (a list highlights its current row instead).
    void setHoverShown(bool shown) { _hoverShown = shown; }
    bool isHovered() const { return _hovered; }
    // Acts as a click on the row does (Enter on the current row of a list).
    void click() { Q_EMIT clicked(); }

Q_SIGNALS:
    void clicked();
    void entered();
    void left();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString _text;
    Look _look;
    QIcon _icon;
    bool _hovered = false;
    bool _pressed = false;
    bool _highlighted = false;
    bool _hoverShown = true;
};
