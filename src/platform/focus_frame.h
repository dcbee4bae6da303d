#pragma once

#include <QProxyStyle>
#include <QtGlobal>

class QPainter;
class QRectF;
class QWidget;

// How a control shows that it holds the keyboard focus, in every part of the program: a 2 px ring of the accent
// blue just inside its edges, rounded by `radius`, with a white line inside it (seen on a blue control).

// The ring inside `box`.
void paintFocusRing(QPainter &painter, const QRectF &box, qreal radius);
// The ring inside a control the program draws itself; nothing while it has not the focus.
void paintFocusFrame(QPainter &painter, const QWidget &control, qreal radius);

// The ground of a focused choice whose chosen look is itself a blue outline (an alignment button, a half of a
// two-way switch): a pale blue under the ring, so that the focus and the choice are told apart.
inline constexpr QRgb focusedChoiceGround = 0xFFE1ECFB;

// Rings `shown` for as long as `holder` (`shown` itself when none) has the focus, where nothing else shows it: a
// scroll area that takes the focus itself, whose arrow and page keys then scroll it; the box round a frameless
// field; a toolkit button whose style sheet draws no focus. The ring lies over its edges, drawn by a child of `shown`
// that lets the pointer through.
void showFocusRingOf(QWidget &shown, qreal radius, QWidget *holder = nullptr);

// The program's style: the toolkit's own, with the ring drawn round a button, link, check box or dropdown of the
// toolkit that has the focus, in place of the style's faint dotted mark.
class FocusMarkStyle : public QProxyStyle {
public:
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override;
};
