/*
 * Paints a fixed-size icon button from two inputs, the selected flag and the keyboard focus, and
 * holds a helper that spreads such buttons over a row. A click leaves the flag as it is: the owner
 * answers the button's signal by calling setSelected, which schedules the repaint.
 */
#include "forms/label_toggle_button.h"

#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QHBoxLayout>
#include <QPainter>

LabelToggleButton::LabelToggleButton(FormIcon icon, const QString &tooltip, QWidget *parent)
    : QAbstractButton(parent), _icon(icon)
{
    setFixedSize(28, 28);
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it is, so a field being typed in is not left by it; Tab reaches it.
    setFocusPolicy(Qt::TabFocus);
}

void LabelToggleButton::setSelected(bool selected)
{
    if (_selected == selected)
        return;
    _selected = selected;
    update();
}

void LabelToggleButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double border = _selected ? 1.5 : 0.6;
    painter.setPen(QPen(_selected ? QColor(brand::blue) : QColor(brand::lineGrey), border));
    painter.setBrush(hasFocus() ? QColor(focusedChoiceGround) : QColor(Qt::white));
    // The pen straddles its path, so the rectangle moves in by half the border: 0.75 px for the
    // 1.5 px one. The stroke then ends at the widget's edge instead of being cut by it.
    painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 3, 3);
    paintFormIcon(painter, _icon, QRectF(rect()).adjusted(6, 6, -6, -6),
                  _selected ? QColor(brand::blue) : QColor(brand::iconGrey));
    paintFocusFrame(painter, *this, 3);
}

void addEqualShares(QHBoxLayout *row, const QList<QWidget *> &widgets)
{
    for (QWidget *widget : widgets)
        row->addWidget(widget, 1, Qt::AlignCenter);
}
