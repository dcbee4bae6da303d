/*
 * Makes the parts the login form is built from. The functions return widgets without a parent,
 * which the caller must put into a layout or otherwise own. The login button and the mark paint
 * themselves completely through one shared helper, so their look is set here and not by a style
 * sheet.
 */
#include "home/login_form_widgets.h"

#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace {

const QColor accent(brand::blue);

const QString fieldLook =
    QStringLiteral("QLineEdit { background: white; border: 1px solid #DCDFE6; border-radius: 6px; padding: 0 10px;"
                   " font-size: 14px; min-height: 40px; }"
                   "QLineEdit:focus { border: 1.2px solid %1; }")
        .arg(brand::css(brand::blue));

// A rounded block of the accent colour with a white text in its middle.
void paintAccentBlock(QPainter &painter, const QRect &box, qreal radius, const QString &text, int px,
                      QFont::Weight weight)
{
    // Antialiasing, the font and the white pen stay set on the painter afterwards; the arc of
    // LoginButton relies on the antialiasing.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(box), radius, radius);
    QFont font = painter.font();
    font.setPixelSize(px);
    font.setWeight(weight);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

} // namespace

QLineEdit *loginField(const char *hintKey)
{
    auto *input = new QLineEdit;
    input->setPlaceholderText(trKey(QString::fromLatin1(hintKey)));
    input->setStyleSheet(fieldLook);
    return input;
}

QLineEdit *loginDigitsField(const char *hintKey, int maxDigits)
{
    QLineEdit *input = loginField(hintKey);
    input->setMaxLength(maxDigits);
    // The pattern allows zero digits, so the field can be emptied; for 11 it reads \d{0,11}. The
    // length limit beside it cuts a longer paste instead of having it refused whole. The input
    // owns the validator.
    input->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), input));
    return input;
}

QLabel *loginCannotReceiveNote()
{
    auto *note = new QLabel(trKey(QStringLiteral("login_cannot_receive_code")));
    note->setAlignment(Qt::AlignRight);
    note->setStyleSheet(QStringLiteral("color: #9AA0A8; font-size: 12px;"));
    return note;
}

LoginButton::LoginButton()
{
    setFixedHeight(46);
    setCursor(Qt::PointingHandCursor);
}

void LoginButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (isEnabled()) {
        paintAccentBlock(painter, rect(), 6, text(), 16, QFont::Normal);
        paintFocusFrame(painter, *this, 6);
        return;
    }
    // Painted without the caption, to leave the middle free for the arc.
    paintAccentBlock(painter, rect(), 6, {}, 16, QFont::Normal);
    painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
    // Angles count in sixteenths of a degree, anticlockwise from three o'clock. The arc starts at
    // the top and runs 270 degrees by way of the left and the bottom, leaving the upper right
    // quarter open.
    painter.drawArc(QRectF(rect().center() - QPointF(9, 9), QSizeF(18, 18)), 90 * 16, 270 * 16);
}

AppMark::AppMark()
{
    setFixedSize(56, 56);
}

void AppMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintAccentBlock(painter, rect(), 12, QStringLiteral("Q"), 30, QFont::Bold);
}
