/*
 * Two buttons of the editor's top bar that paint themselves: a chevron for scrolling the row and a
 * gradient pill. Both fix their size to sizeHint, stay out of the focus order and pass a click to
 * the callback given at construction, which may be empty.
 */
#include "editor/label_toolbar_extras.h"

#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int nudgeHeight = 72;
constexpr int chevronSize = 22;
constexpr int sidePadding = 2;
constexpr QRgb chevronOn = 0xFF444444;
constexpr QRgb chevronOff = 0xFFBDBDBD;
constexpr QRgb dividerColour = brand::lineGrey;

} // namespace

ToolbarScrollNudge::ToolbarScrollNudge(Side side, std::function<void()> action, QWidget *parent)
    : QAbstractButton(parent), _side(side)
{
    // A click then leaves the focus in the field being edited, so it does not end that edit.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    // Qt repaints a hover widget when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
    // A disabled button gets no clicks, so the action needs no test of its own.
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

QSize ToolbarScrollNudge::sizeHint() const
{
    // 2 + 22 + 1 + 2 = 27 px wide, the same for both sides.
    return {sidePadding + chevronSize + 1 + sidePadding, nudgeHeight};
}

void ToolbarScrollNudge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool left = _side == Side::left;
    // The divider faces the row: after the chevron on the left nudge, before it on the right one.
    const int chevronX = left ? sidePadding : sidePadding + 1;
    // Left: chevron box from 2 to 24, divider at 24. Right: divider at 2, chevron box from 3 to
    // 25.
    const int dividerX = left ? sidePadding + chevronSize : sidePadding;
    painter.fillRect(QRect(dividerX, (height() - 24) / 2, 1, 24), QColor::fromRgba(dividerColour));
    const QRectF box(chevronX, (height() - chevronSize) / 2.0, chevronSize, chevronSize);
    QPen pen(QColor::fromRgba(isEnabled() ? chevronOn : chevronOff), 2);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    // The tip lies 6 px nearer the button's own side than the back: 10 against 16 on the left
    // nudge, 17 against 11 on the right one.
    const double tipX = left ? box.left() + 8 : box.right() - 8;
    const double backX = left ? box.left() + 14 : box.right() - 14;
    const QPointF chevron[] = {{backX, box.top() + 5}, {tipX, box.center().y()}, {backX, box.bottom() - 5}};
    painter.drawPolyline(chevron, 3);
}

LabelToolbarAiPill::LabelToolbarAiPill(std::function<void()> action, QWidget *parent) : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    setToolTip(trKey(QStringLiteral("ai_generate_label")));
    // The word is only painted and never set as the button's text, so assistive tools need a name
    // given here.
    setAccessibleName(toolTip());
    connect(this, &QAbstractButton::clicked, this, [action = std::move(action)] {
        if (action)
            action();
    });
}

void LabelToolbarAiPill::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient fill(pill.topLeft(), pill.topRight());
    fill.setColorAt(0, QColor(0xFF3A7BFF));
    fill.setColorAt(1, QColor(0xFF9B5CFF));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    // Qt limits a corner radius to half the side: the vertical one is cut from 20 to 17.5 in this
    // 35 px high shape, so the ends have no straight part.
    painter.drawRoundedRect(pill, 20, 20);
    // A pressed button gets the stronger veil, 60 against 36, even though the pointer is over it
    // as well.
    if (underMouse() || isDown()) {
        painter.setBrush(QColor(255, 255, 255, isDown() ? 60 : 36));
        painter.drawRoundedRect(pill, 20, 20);
    }

    // A four-pointed spark before the word.
    const QPointF centre(22, height() / 2.0);
    QPainterPath spark;
    spark.moveTo(centre.x(), centre.y() - 9);
    // With the centre as control point each side bends inwards, which leaves four narrow tips 9 px
    // from the centre.
    spark.quadTo(centre, QPointF(centre.x() + 9, centre.y()));
    spark.quadTo(centre, QPointF(centre.x(), centre.y() + 9));
    spark.quadTo(centre, QPointF(centre.x() - 9, centre.y()));
    spark.quadTo(centre, QPointF(centre.x(), centre.y() - 9));
    painter.setBrush(Qt::white);
    painter.drawPath(spark);

    QFont word = font();
    word.setPixelSize(15);
    word.setBold(true);
    painter.setFont(word);
    painter.setPen(Qt::white);
    // The spark's right tip is at 31, so the word's area starts clear of it at 36 and, 84 − 44 =
    // 40 px wide, ends 8 px before the edge.
    painter.drawText(QRectF(36, 0, width() - 44, height()), Qt::AlignCenter, QStringLiteral("AI"));
}
