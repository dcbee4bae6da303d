/*
 * Draws the small glyphs of the forms with QPainter calls on a unit square, so one set of
 * fractions serves any size. Control comes in through paintFormIcon, which squares the box, sets a
 * common pen and branches on the icon; formIconView wraps that same call in a small widget. The
 * shapes depend on the painter state in force when they are drawn, so the order of pen, brush and
 * font changes inside a case matters. That state is saved at the start and restored at the end.
 */
#include "forms/form_icons.h"

#include "platform/brand_palette.h"

#include <QPainter>
#include <QWidget>

namespace {

// Centres the text in `r` in the painter's current pen colour. The font is left changed on the
// painter, which paintFormIcon undoes with its closing restore.
void drawLetter(QPainter &painter, const QRectF &r, const QString &letter, bool bold, bool italic)
{
    QFont font = painter.font();
    // The size follows the height of `r` alone: a 20 px box gives 16 px letters, and a case that
    // passes a shorter rectangle gets smaller ones. The rounded result has to be at least 1, as Qt
    // refuses a pixel size of 0.
    font.setPixelSize(qRound(r.height() * 0.8));
    font.setBold(bold);
    font.setItalic(italic);
    painter.setFont(font);
    painter.drawText(r, Qt::AlignCenter, letter);
}

// Holds one icon for its whole life and paints it anew from the fractions on each paint event.
class IconView : public QWidget {
public:
    IconView(FormIcon icon, QWidget *parent) : QWidget(parent), _icon(icon) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintFormIcon(painter, _icon, QRectF(rect()), QColor(brand::iconGrey));
    }

private:
    FormIcon _icon;
};

} // namespace

// The view belongs to `parent`, which deletes it; without a parent the caller owns it.
QWidget *formIconView(FormIcon icon, QWidget *parent)
{
    return new IconView(icon, parent);
}

// Paints in `colour` within the largest centred square of `box`. The painter's opacity is not
// touched, so one set by the caller, as FormStepArrow does, fades the glyph too.
void paintFormIcon(QPainter &painter, FormIcon icon, const QRectF &box, const QColor &colour)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal s = qMin(box.width(), box.height());
    // A 30 × 20 box gives s = 20 and a square starting 5 px from its left edge, so a glyph is
    // never stretched.
    const QRectF r(box.center().x() - s / 2, box.center().y() - s / 2, s, s);
    // Maps fractions of the square to painter coordinates, (0, 0) being its top left and (1, 1)
    // its bottom right. A QRectF built from two such points takes them as opposite corners, not as
    // a corner and a size.
    const auto at = [&r](qreal fx, qreal fy) { return QPointF(r.left() + fx * r.width(), r.top() + fy * r.height()); };
    // The stroke is a tenth of the side, 2 px at 20, and stays at 1.2 px for sides below 12 so
    // that small glyphs do not fade out.
    painter.setPen(QPen(colour, qMax(1.2, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    switch (icon) {
    case FormIcon::ChevronRight:
        painter.drawPolyline(QPolygonF({at(0.38, 0.25), at(0.62, 0.5), at(0.38, 0.75)}));
        break;
    case FormIcon::ChevronLeft: painter.drawPolyline(QPolygonF({at(0.62, 0.25), at(0.38, 0.5), at(0.62, 0.75)})); break;
    case FormIcon::Search:
        // The lens spans 0.2 to 0.64, so its centre is 0.42 and its radius 0.22. Its rim crosses
        // the diagonal near 0.58, and the handle starting at 0.6 meets it through the width of the
        // stroke.
        painter.drawEllipse(QRectF(at(0.2, 0.2), at(0.64, 0.64)));
        painter.drawLine(at(0.6, 0.6), at(0.8, 0.8));
        break;
    case FormIcon::ChevronDown: painter.drawPolyline(QPolygonF({at(0.25, 0.38), at(0.5, 0.62), at(0.75, 0.38)})); break;
    case FormIcon::ArrowUp:
    case FormIcon::ArrowDown: {
        const bool up = icon == FormIcon::ArrowUp;
        // The step arrows are solid: without a pen, the outline's width and round joins do not
        // swell the triangle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(colour);
        // The two directions mirror each other about 0.5: up has its base at 0.65 and its tip at
        // 0.3, down has them at 0.35 and 0.7.
        painter.drawPolygon(QPolygonF({at(0.2, up ? 0.65 : 0.35), at(0.8, up ? 0.65 : 0.35), at(0.5, up ? 0.3 : 0.7)}));
        break;
    }
    case FormIcon::Plus:
        painter.drawLine(at(0.5, 0.2), at(0.5, 0.8));
        painter.drawLine(at(0.2, 0.5), at(0.8, 0.5));
        break;
    case FormIcon::Close:
        painter.drawLine(at(0.25, 0.25), at(0.75, 0.75));
        painter.drawLine(at(0.75, 0.25), at(0.25, 0.75));
        break;
    case FormIcon::Help: {
        // A thinner pen than the common one, about 1.4 px at 20, leaves room for the question mark
        // inside the circle. The same pen also colours the text.
        painter.setPen(QPen(colour, qMax(1.0, s / 14)));
        painter.drawEllipse(r.adjusted(s * 0.06, s * 0.06, -s * 0.06, -s * 0.06));
        QFont font = painter.font();
        font.setPixelSize(qRound(s * 0.7));
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(r, Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case FormIcon::LineHeight:
        for (qreal y : {0.25, 0.5, 0.75})
            painter.drawLine(at(0.4, y), at(0.85, y));
        painter.drawLine(at(0.2, 0.2), at(0.2, 0.8));
        painter.drawPolyline(QPolygonF({at(0.1, 0.3), at(0.2, 0.2), at(0.3, 0.3)}));
        painter.drawPolyline(QPolygonF({at(0.1, 0.7), at(0.2, 0.8), at(0.3, 0.7)}));
        break;
    case FormIcon::Kerning:
        // The letters get the upper 70 % of the square, which leaves the space below for the line
        // at 0.85.
        drawLetter(painter, QRectF(at(0.1, 0.0), at(0.9, 0.7)), QStringLiteral("AV"), false, false);
        painter.drawLine(at(0.15, 0.85), at(0.85, 0.85));
        break;
    case FormIcon::Opacity:
        painter.drawEllipse(r.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15));
        painter.setBrush(colour);
        // Qt counts pie angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at 90° and sweeping 180° fills the left half of the circle.
        painter.drawPie(r.adjusted(s * 0.15, s * 0.15, -s * 0.15, -s * 0.15), 90 * 16, 180 * 16);
        break;
    case FormIcon::AlignLeft:
    case FormIcon::AlignCentre:
    case FormIcon::AlignRight:
    case FormIcon::AlignSpread: {
        // Spread makes the odd rows as long as the even ones, so both edges are flush; the other
        // alignments need the shorter rows to show which edge is kept.
        const qreal shortLength = icon == FormIcon::AlignSpread ? 0.7 : 0.45;
        for (int line = 0; line < 4; ++line) {
            const qreal y = 0.2 + line * 0.2;
            const qreal length = line % 2 ? shortLength : 0.7;
            // Right alignment fixes the right edge at 0.85, so a short row of 0.45 starts at 0.4.
            // Centred, the same row starts at 0.275; otherwise rows start at 0.15.
            const qreal left = icon == FormIcon::AlignRight    ? 0.85 - length
                               : icon == FormIcon::AlignCentre ? 0.5 - length / 2
                                                               : 0.15;
            painter.drawLine(at(left, y), at(left + length, y));
        }
        break;
    }
    case FormIcon::ScaleMode:
        painter.drawLine(at(0.15, 0.5), at(0.85, 0.5));
        painter.drawPolyline(QPolygonF({at(0.3, 0.35), at(0.15, 0.5), at(0.3, 0.65)}));
        painter.drawPolyline(QPolygonF({at(0.7, 0.35), at(0.85, 0.5), at(0.7, 0.65)}));
        painter.drawLine(at(0.05, 0.2), at(0.05, 0.8));
        painter.drawLine(at(0.95, 0.2), at(0.95, 0.8));
        break;
    case FormIcon::Bold: drawLetter(painter, r, QStringLiteral("B"), true, false); break;
    case FormIcon::Italic: drawLetter(painter, r, QStringLiteral("I"), false, true); break;
    case FormIcon::Underline:
        drawLetter(painter, QRectF(at(0, 0), at(1, 0.8)), QStringLiteral("U"), false, false);
        painter.drawLine(at(0.25, 0.9), at(0.75, 0.9));
        break;
    case FormIcon::Strikethrough:
        drawLetter(painter, r, QStringLiteral("S"), false, false);
        painter.drawLine(at(0.15, 0.5), at(0.85, 0.5));
        break;
    case FormIcon::Invert:
        painter.setBrush(colour);
        // The corner radius is 2 painter units and does not grow with the glyph, unlike the inset
        // around it.
        painter.drawRoundedRect(r.adjusted(s * 0.12, s * 0.12, -s * 0.12, -s * 0.12), 2, 2);
        // White comes after the tile, whose outline still needs the glyph's colour; the letter
        // then stands out from the fill.
        painter.setPen(Qt::white);
        drawLetter(painter, r, QStringLiteral("A"), true, false);
        break;
    case FormIcon::TextHorizontal:
        drawLetter(painter, QRectF(at(0, 0), at(1, 0.65)), QStringLiteral("T"), true, false);
        painter.drawLine(at(0.15, 0.85), at(0.85, 0.85));
        painter.drawPolyline(QPolygonF({at(0.7, 0.75), at(0.85, 0.85), at(0.7, 0.95)}));
        break;
    case FormIcon::TextVertical:
        drawLetter(painter, QRectF(at(0, 0), at(0.7, 1)), QStringLiteral("T"), true, false);
        painter.drawLine(at(0.85, 0.15), at(0.85, 0.85));
        painter.drawPolyline(QPolygonF({at(0.75, 0.7), at(0.85, 0.85), at(0.95, 0.7)}));
        break;
    case FormIcon::Picture:
        painter.drawRoundedRect(QRectF(at(0.1, 0.18), at(0.9, 0.82)), s * 0.06, s * 0.06);
        // This overload takes a centre and two radii, so the sun is a circle with a radius of 7 %
        // of the side.
        painter.drawEllipse(at(0.34, 0.38), s * 0.07, s * 0.07);
        painter.drawPolyline(QPolygonF({at(0.1, 0.72), at(0.38, 0.5), at(0.58, 0.66), at(0.72, 0.54), at(0.9, 0.7)}));
        break;
    case FormIcon::TableSplit:
    case FormIcon::TableMerge: {
        const bool split = icon == FormIcon::TableSplit;
        painter.drawRect(QRectF(at(0.1, 0.2), at(0.9, 0.8)));
        // Split: the dividing line stands between two arrows pointing apart; merge: the arrows point together.
        painter.setPen(QPen(colour, qMax(1.0, s / 14), split ? Qt::SolidLine : Qt::DashLine));
        painter.drawLine(at(0.5, 0.2), at(0.5, 0.8));
        // The divider's thin and perhaps dashed pen must not reach the arrows, so the common pen
        // is set again.
        painter.setPen(QPen(colour, qMax(1.2, s / 10), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The head points from `back` to `tip`. Split has its tip at 0.18, outside 0.34, and so
        // points outwards; merge has it at 0.42, inside 0.26, and points at the divider. The right
        // head uses 1 minus these values.
        const qreal tip = split ? 0.18 : 0.42;
        const qreal back = split ? 0.34 : 0.26;
        painter.drawLine(at(0.2, 0.5), at(0.42, 0.5));
        painter.drawLine(at(0.58, 0.5), at(0.8, 0.5));
        painter.drawPolyline(QPolygonF({at(back, 0.4), at(tip, 0.5), at(back, 0.6)}));
        painter.drawPolyline(QPolygonF({at(1 - back, 0.4), at(1 - tip, 0.5), at(1 - back, 0.6)}));
        break;
    }
    case FormIcon::ShapeLine: painter.drawLine(at(0.1, 0.5), at(0.9, 0.5)); break;
    case FormIcon::ShapeRect: painter.drawRect(QRectF(at(0.15, 0.22), at(0.85, 0.78))); break;
    case FormIcon::ShapeCircle: painter.drawEllipse(QRectF(at(0.18, 0.18), at(0.82, 0.82))); break;
    case FormIcon::ShapeEllipse: painter.drawEllipse(QRectF(at(0.08, 0.26), at(0.92, 0.74))); break;
    case FormIcon::ShapeTriangle:
        painter.drawPolygon(QPolygonF({at(0.5, 0.16), at(0.88, 0.82), at(0.12, 0.82)}));
        break;
    }
    painter.restore();
}
