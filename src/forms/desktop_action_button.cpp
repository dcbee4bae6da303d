/*
 * Draws and runs an icon button whose whole look and behaviour come from one Options value. Both
 * the constructor and setOptions() pass that value through applyOptions(), which copies it into
 * the QAbstractButton properties and asks for a new layout and repaint. Painting reads the options
 * together with the hover and pressed state, and sizeHint() and iconRect() share the same paddings
 * so that the picture and caption line up. Entering the button starts a delayed tooltip, and
 * leaving cancels it.
 */
#include "forms/desktop_action_button.h"

#include "forms/asset_icon_picture.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QEnterEvent>
#include <QPainter>
#include <QToolTip>

#include <cmath>

namespace {

constexpr QRgb disabledGrey = brand::mutedGrey;
constexpr QRgb activeBlue = brand::blue;
constexpr QRgb hoverTint = brand::mutedGrey;
constexpr double hoverOpacity = 0.12;
constexpr double pressOpacity = 0.18;
constexpr double cornerRadius = 6;
constexpr int imageOnlyPadding = 10;
constexpr int iconTextPaddingX = 12;
constexpr int iconTextPaddingY = 8;
constexpr int captionGap = 4;
constexpr int captionPixelSize = 10;

} // namespace

DesktopActionButton::DesktopActionButton(Options options, QWidget *parent)
    : QAbstractButton(parent), _options(std::move(options))
{
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it is: the canvas keeps its shortcuts and a field its typing. A
    // toolbar's buttons are no Tab stops; a dialog gives its own the Tab focus.
    setFocusPolicy(Qt::NoFocus);
    // The handler reads _options at the moment of the click, so a callback replaced through
    // setOptions() takes effect without connecting again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_options.enabled && _options.onPressed)
            _options.onPressed();
    });
    applyOptions();
}

void DesktopActionButton::setOptions(Options options)
{
    _options = std::move(options);
    applyOptions();
}

void DesktopActionButton::setActive(bool active)
{
    if (_options.active == active)
        return;
    // The active state changes only colours, not the size, so a repaint is enough and the layout
    // is left alone.
    _options.active = active;
    update();
}

void DesktopActionButton::applyOptions()
{
    setToolTip(_options.tooltip);
    // A button without a caption takes its tooltip as the accessible name, so it still has one for
    // screen readers.
    setAccessibleName(_options.label.value_or(_options.tooltip));
    setText(_options.label.value_or(QString()));
    setEnabled(_options.enabled);
    // Caption, icon size, style and minimum width all feed sizeHint(), so the layout has to ask
    // for it again.
    updateGeometry();
    update();
}

QFont DesktopActionButton::captionFont() const
{
    QFont captionFont = font();
    captionFont.setPixelSize(captionPixelSize);
    return captionFont;
}

QSize DesktopActionButton::sizeHint() const
{
    const int icon = int(std::ceil(_options.iconSize));
    QSize content;
    if (_options.style == DesktopActionButtonStyle::imageOnly) {
        // With the default icon size of 22 this is 22 + 2 * 10 = 42 pixels each way.
        content = QSize(icon + 2 * imageOnlyPadding, icon + 2 * imageOnlyPadding);
    } else {
        const QFontMetrics metrics(captionFont());
        int width = icon;
        // The gap counts even without a caption. A 22 pixel icon then gives a height of 22 + 4 + 2
        // * 8 = 42, and a caption adds its line height.
        int height = icon + captionGap;
        if (_options.label) {
            width = std::max(width, metrics.horizontalAdvance(*_options.label));
            height += metrics.height();
        }
        content = QSize(width + 2 * iconTextPaddingX, height + 2 * iconTextPaddingY);
    }
    // The minimum width can only widen the button; a longer caption still gets its full room.
    return QSize(std::max(content.width(), int(std::ceil(_options.minWidth))), content.height());
}

QRect DesktopActionButton::iconRect() const
{
    const int icon = int(std::ceil(_options.iconSize));
    if (_options.style == DesktopActionButtonStyle::imageOnly)
        return QRect((width() - icon) / 2, (height() - icon) / 2, icon, icon);
    // The column of icon and caption sits centred in the button.
    const int columnHeight = sizeHint().height() - 2 * iconTextPaddingY;
    // At the hinted height the icon starts exactly iconTextPaddingY from the top; extra height is
    // split evenly above and below the column.
    return QRect((width() - icon) / 2, (height() - columnHeight) / 2, icon, icon);
}

bool DesktopActionButton::event(QEvent *event)
{
    // The tooltip waits for our own timer, not the style's wake-up delay.
    if (event->type() == QEvent::ToolTip)
        return true;
    return QAbstractButton::event(event);
}

void DesktopActionButton::enterEvent(QEnterEvent *event)
{
    _hovered = true;
    update();
    if (!_options.tooltip.isEmpty()) {
        // The timer is stopped on leaving, and the callback checks _hovered again before it shows
        // the text at the button's lower left corner.
        _tooltipWait.start(tooltipWaitMs, [this] {
            if (_hovered)
                QToolTip::showText(mapToGlobal(QPoint(0, height())), _options.tooltip, this);
        });
    }
    QAbstractButton::enterEvent(event);
}

void DesktopActionButton::leaveEvent(QEvent *event)
{
    _hovered = false;
    _tooltipWait.stop();
    // The tooltip window is shared by the whole application, so it is hidden only while it shows
    // this button's text.
    if (QToolTip::isVisible() && QToolTip::text() == _options.tooltip)
        QToolTip::hideText();
    update();
    QAbstractButton::leaveEvent(event);
}

void DesktopActionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Pressing takes precedence over hovering and gives the stronger tint, 0.18 instead of 0.12.
    if (_options.enabled && (isDown() || _hovered)) {
        QColor tint = QColor::fromRgba(hoverTint);
        tint.setAlphaF(isDown() ? pressOpacity : hoverOpacity);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    }

    // Disabled wins over active. Without either, the tint stays empty and the caption uses the
    // palette's text colour.
    std::optional<QColor> tint;
    if (!_options.enabled)
        tint = QColor::fromRgba(disabledGrey);
    else if (_options.active)
        tint = QColor::fromRgba(activeBlue);

    const QRect icon = iconRect();
    const QPixmap picture = cachedAssetIcon(_options.iconAsset, QSize(icon.width(), icon.width()),
                                            tint.value_or(QColor()), devicePixelRatioF());
    if (!picture.isNull())
        painter.drawPixmap(icon.topLeft(), picture);

    if (_options.style == DesktopActionButtonStyle::iconText && _options.label) {
        painter.setFont(captionFont());
        painter.setPen(tint ? *tint : palette().color(QPalette::WindowText));
        // QRect::bottom() is the last row inside the icon, so the 1 steps to the first row below
        // it. The rectangle spans the full button width, which centres a caption wider than the
        // icon.
        const QRect caption(0, icon.bottom() + 1 + captionGap, width(), QFontMetrics(captionFont()).height());
        painter.drawText(caption, Qt::AlignHCenter | Qt::AlignTop, *_options.label);
    }
    paintFocusFrame(painter, *this, cornerRadius);
}
