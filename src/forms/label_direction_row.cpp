/*
 * The text direction is one bool, and the two painted halves that show it hold a reference to that
 * bool instead of a copy. One write therefore switches both halves, but each has to be told to
 * repaint afterwards. A click passes through _click, which stores the value, repaints and then
 * reports to the owner; the element map itself is not written here. setElement is the way in from
 * the owner: it reads the value from another map and repaints without reporting.
 */
#include "forms/label_direction_row.h"

#include "forms/form_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

// One half of the direction switch, its outer corners rounded.
class DirectionSegment : public QAbstractButton {
public:
    // active is kept by reference, so the caller must pass a variable that outlives the use of the
    // segment. A temporary would leave it painting from a dead bool.
    DirectionSegment(FormIcon icon, const QString &tooltip, bool leftHalf, const bool &active, bool vertical,
                     QWidget *parent)
        : QAbstractButton(parent), _icon(icon), _leftHalf(leftHalf), _state(active), _vertical(vertical)
    {
        setFixedHeight(32);
        setToolTip(tooltip);
        setAccessibleName(tooltip);
        setCursor(Qt::PointingHandCursor);
        // A click leaves the keyboard focus where it is, so a field being typed in is not left by it; Tab reaches it.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The shared bool is true for vertical text, so the horizontal half, whose _vertical is
        // false, is active while the bool is false.
        const bool active = _state == _vertical;
        const double border = active ? 1.0 : 0.6;
        // A pen is centred on its path, so the box is inset by half the border: with the active
        // border of 1.0 each side moves in by 0.5 and no part of the stroke is cut off.
        const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
        QPainterPath path;
        path.addRoundedRect(box, 3, 3);
        // Square off the inner side.
        QPainterPath inner;
        // The plain rectangle covers the inner half of the rounded box, so the union keeps rounded
        // corners on the outer side alone.
        inner.addRect(_leftHalf ? box.adjusted(box.width() / 2, 0, 0, 0) : box.adjusted(0, 0, -box.width() / 2, 0));
        path = path.united(inner);
        painter.setPen(QPen(active ? QColor(brand::blue) : QColor(brand::lineGrey), border));
        // Focus wins over the active state for the ground; the pen and icon colours still tell
        // which half is active.
        painter.setBrush(hasFocus() ? QColor(focusedChoiceGround)
                         : active   ? QColor(Qt::white)
                                    : QColor(brand::fieldGrey));
        painter.drawPath(path);
        paintFormIcon(painter, _icon, QRectF(width() / 2.0 - 10, 6, 20, 20),
                      active ? QColor(brand::blue) : QColor(brand::iconGrey));
        paintFocusFrame(painter, *this, 3);
    }

private:
    FormIcon _icon;
    bool _leftHalf;
    const bool &_state;
    bool _vertical;
};

} // namespace

// The bool is read through _element, because the parameter has already been moved from. The map
// must not be null.
LabelDirectionRow::LabelDirectionRow(ElementMapRef element, OnChanged onChanged, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _onChanged(std::move(onChanged)),
      _textReversed(formBool(*_element, "textReversed"))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    _horizontal = new DirectionSegment(FormIcon::TextHorizontal, trKey(QStringLiteral("form_direction_horizontal")),
                                       true, _textReversed, false, this);
    _vertical = new DirectionSegment(FormIcon::TextVertical, trKey(QStringLiteral("form_direction_vertical")), false,
                                     _textReversed, true, this);
    connect(_horizontal, &QAbstractButton::clicked, this, [this] { _click(false); });
    connect(_vertical, &QAbstractButton::clicked, this, [this] { _click(true); });
    row->addWidget(_horizontal, 1);
    row->addWidget(_vertical, 1);
}

void LabelDirectionRow::setElement(ElementMapRef element)
{
    // Identity decides, not contents: a new map with an equal value is still taken over, but
    // nothing is repainted.
    if (element.get() == _element.get())
        return;
    _element = std::move(element);
    const bool reversed = formBool(*_element, "textReversed");
    if (reversed != _textReversed) {
        _textReversed = reversed;
        update();
        _horizontal->update();
        _vertical->update();
    }
}

void LabelDirectionRow::_click(bool vertical)
{
    if (vertical == _textReversed)
        return;
    // The state changes before the report, so a setElement call made from inside the callback
    // compares against the new value.
    _textReversed = vertical;
    _horizontal->update();
    _vertical->update();
    if (_onChanged)
        _onChanged(vertical);
}
