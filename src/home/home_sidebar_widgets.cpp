/*
 * Builds the small parts that the home sidebar's cards are put together from. The button, cards,
 * arrow and ring draw themselves in paintEvent, while the printer tile leaves that to a QLabel
 * style sheet. ClickableCard builds on WhiteCard: it adds a focus frame and turns mouse and key
 * input into clicked() while it is clickable. CloudRing switches between spinner and arc through
 * showLoading and showFraction, each of which asks for a repaint.
 */
#include "home/home_sidebar_widgets.h"

#include "forms/busy_spinner.h"
#include "forms/dimmed_layer.h"
#include "forms/elided_two_lines.h"
#include "forms/pixel_text.h"
#include "home/home_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/word_breaks.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOption>

namespace {

const QColor accentBlue(brand::blue);

} // namespace

QLabel *sidebarText(const QString &text, int px, const QColor &colour, bool semiBold)
{
    QLabel *label = pixelText(QString(), px, colour, semiBold);
    label->setMinimumWidth(0);
    setWrappedText(label, text);
    // As wide as the card gives it and as high as its lines need there: a fresh policy would lose the height for
    // width that word wrap asked for, and the label would keep the height of its preferred width (one line of a
    // short Chinese text, cut after it).
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    label->setSizePolicy(policy);
    return label;
}

QLabel *sidebarIcon(HomeIcon icon, int size, const QColor &colour)
{
    auto *label = new QLabel;
    label->setPixmap(homeIcon(icon, size, colour).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

AiGenerateButton::AiGenerateButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("homeAiGenerateButton"));
    setFixedSize(120, 36);
    setCursor(Qt::PointingHandCursor);
}

void AiGenerateButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(0, 0, width(), 0);
    fill.setColorAt(0, QColor(0xFF3D8BFF));
    fill.setColorAt(1, QColor(0xFF8A4DFF));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(rect()), 18, 18);
    paintHomeIcon(painter, HomeIcon::Sparkle, QRectF(22, 8, 20, 20), Qt::white);
    QFont bold = font();
    bold.setPixelSize(15);
    bold.setWeight(QFont::Bold);
    painter.setFont(bold);
    painter.setPen(Qt::white);
    // The sparkle ends at 22 + 20 = 42, so the text starts 6 px after it and may run to 48 + 64 =
    // 112 of the 120 px.
    painter.drawText(QRectF(48, 0, width() - 56, height()), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("AI"));
    paintFocusFrame(painter, *this, 18);
}

WhiteCard::WhiteCard(const QString &name, bool painted, QWidget *parent) : QWidget(parent), _painted(painted)
{
    setObjectName(name);
}

void WhiteCard::paintEvent(QPaintEvent *)
{
    if (!_painted)
        return;
    QPainter painter(this);
    paintDialogCard(painter, this, 8);
}

ClickableCard::ClickableCard(const QString &name, bool painted, QWidget *parent) : WhiteCard(name, painted, parent)
{
    setClickable(true);
}

void ClickableCard::setClickable(bool clickable)
{
    _clickable = clickable;
    setFocusPolicy(clickable ? Qt::StrongFocus : Qt::NoFocus);
    // A new focus policy does not take away focus already held, so a card that stops being
    // clickable gives it up here.
    if (!clickable && hasFocus())
        clearFocus();
}

void ClickableCard::paintEvent(QPaintEvent *event)
{
    WhiteCard::paintEvent(event);
    // The base call has ended its own painter by now, as a widget takes one at a time; the frame
    // comes second to lie over the card's ground.
    QPainter painter(this);
    paintFocusFrame(painter, *this, 8);
}

void ClickableCard::mouseReleaseEvent(QMouseEvent *event)
{
    // A press dragged off the card and let go outside is no click.
    if (_clickable && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT clicked();
}

void ClickableCard::keyPressEvent(QKeyEvent *event)
{
    const bool press = event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Auto-repeats go to the base handler, so holding the key down clicks once.
    if (!_clickable || !press || event->modifiers() != Qt::NoModifier || event->isAutoRepeat()) {
        WhiteCard::keyPressEvent(event);
        return;
    }
    Q_EMIT clicked();
}

DropArrow::DropArrow(QWidget *parent) : QWidget(parent)
{
    setFixedSize(12, 12);
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DropArrow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(brand::textSecondary), 1.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPolyline(QPolygonF({QPointF(2, 4), QPointF(6, 8), QPointF(10, 4)}));
}

CloudRing::CloudRing(QWidget *parent) : QWidget(parent), _spinner(new BusySpinner(28, 3, this))
{
    setObjectName(QStringLiteral("homeCloudRing"));
    setFixedSize(52, 52);
    // Needs the fixed size set above; as that never changes, the spinner is centred once and for
    // all.
    _spinner->move((width() - _spinner->width()) / 2, (height() - _spinner->height()) / 2);
    _spinner->hide();
}

void CloudRing::showLoading()
{
    // The last fraction and percentage are kept, so percent() still returns the old text while
    // loading.
    _loading = true;
    _spinner->show();
    update();
}

void CloudRing::showFraction(double fraction, std::optional<int> percent)
{
    _loading = false;
    _fraction = fraction;
    _percent = percent;
    _spinner->hide();
    update();
}

void CloudRing::paintEvent(QPaintEvent *)
{
    if (_loading)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 5 px pen reaches 2.5 px beyond the outline, so the inset of 4 keeps the stroke inside
    // the widget.
    const QRectF ring = QRectF(rect()).adjusted(4, 4, -4, -4);
    painter.setPen(QPen(QColor(0xFFE6F0FD), 5));
    painter.drawEllipse(ring);
    if (_fraction > 0) {
        painter.setPen(QPen(accentBlue, 5, Qt::SolidLine, Qt::RoundCap));
        // Angles are in sixteenths of a degree, from 90° (the top), and a negative span runs
        // clockwise: 0.25 gives -1440, a quarter turn to the right-hand side.
        painter.drawArc(ring, 90 * 16, -int(std::lround(_fraction * 360 * 16)));
    }
    if (_percent) {
        QFont small = font();
        small.setPixelSize(11);
        small.setWeight(QFont::DemiBold);
        painter.setFont(small);
        painter.setPen(accentBlue);
        painter.drawText(rect(), Qt::AlignCenter, percent());
    }
}

PrinterTile::PrinterTile(const QString &name, QWidget *parent) : QLabel(parent)
{
    setObjectName(QStringLiteral("homePrinterTile"));
    setWordWrap(true);
    setToolTip(name);
    setStyleSheet(QStringLiteral("#homePrinterTile { background: %1; border-radius: 6px; padding: 8px 10px; "
                                 "color: #1F2329; font-size: 13px; }")
                      .arg(brand::css(brand::fieldGrey)));
    // Two lines at most: the rest is cut with an ellipsis.
    QFont tileFont = font();
    tileFont.setPixelSize(13);
    // The text width left in the sidebar: 230 less the column's margins (12 a side), the card's
    // (14 a side) and the tile's padding (10 a side) is 158 px. These numbers and the 13 px font
    // must follow the layouts and the style sheet, or names break at the wrong place.
    setText(elidedTwoLines(name, tileFont, 230 - 2 * 12 - 2 * 14 - 20).join(QLatin1Char('\n')));
}
