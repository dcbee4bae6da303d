/*
 * Lays out and paints two white pills holding four icon buttons and the zoom percentage. Clicks
 * only run the actions given at construction; the displayed number changes when the owner calls
 * setPercent. Layout and painting share the constants below, so the buttons stay on their pills
 * when a size changes.
 */
#include "canvas/canvas_zoom_controls.h"

#include "model/label_fonts.h"
#include "platform/assets.h"

#include <QPainter>

namespace {

constexpr int buttonSide = 32;
constexpr int iconSide = 20;
constexpr int pillPaddingX = 8;
constexpr int pillPaddingY = 4;
constexpr int pillGap = 10;
constexpr int percentWidth = 48;
constexpr int resetGap = 10;
constexpr int pillHeight = buttonSide + 2 * pillPaddingY;
// 2 × 8 + 2 × 32 + 48 = 128 px; the second pill is 16 + 64 + 10 = 90 px, which makes the whole
// widget 228 × 40 with the gap.
constexpr int firstPillWidth = 2 * pillPaddingX + 2 * buttonSide + percentWidth;
constexpr int secondPillWidth = 2 * pillPaddingX + 2 * buttonSide + resetGap;
constexpr QRgb percentColour = 0xFF333333;
// The top byte is the alpha: black at about 12 % when pressed and 6 % when hovered.
constexpr QRgb pressedColour = 0x1F000000;
constexpr QRgb hoverColour = 0x0F000000;

} // namespace

CanvasZoomButton::CanvasZoomButton(const QString &iconAsset, QWidget *parent)
    : QAbstractButton(parent), _iconAsset(iconAsset)
{
    setFixedSize(buttonSide, buttonSide);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    // Qt repaints a hover widget when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

void CanvasZoomButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (isEnabled() && (isDown() || underMouse())) {
        painter.setPen(Qt::NoPen);
        // fromRgba keeps the alpha; constructing a QColor directly from the QRgb would make the
        // disc opaque black.
        painter.setBrush(QColor::fromRgba(isDown() ? pressedColour : hoverColour));
        painter.drawEllipse(rect());
    }
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    const QRectF iconBox((buttonSide - iconSide) / 2.0, (buttonSide - iconSide) / 2.0, iconSide, iconSide);
    // A pixmap that fails to load leaves the button blank but still clickable.
    const QPixmap icon = assetPixmap(_iconAsset);
    if (!icon.isNull())
        painter.drawPixmap(iconBox, icon, icon.rect());
}

CanvasZoomControls::CanvasZoomControls(Actions actions, QWidget *parent)
    : QWidget(parent), _zoomOut(new CanvasZoomButton(QStringLiteral("icon/reduce.png"), this)),
      _zoomIn(new CanvasZoomButton(QStringLiteral("icon/magnify.png"), this)),
      _resetTo100(new CanvasZoomButton(QStringLiteral("icon/default.png"), this)),
      _reset(new CanvasZoomButton(QStringLiteral("icon/zoom.png"), this))
{
    setFixedSize(firstPillWidth + pillGap + secondPillWidth, pillHeight);
    _zoomOut->move(pillPaddingX, pillPaddingY);
    _zoomIn->move(pillPaddingX + buttonSide + percentWidth, pillPaddingY);
    // The second pill starts at 128 + 10 = 138, which puts its buttons at x = 146 and x = 188.
    const int second = firstPillWidth + pillGap;
    _resetTo100->move(second + pillPaddingX, pillPaddingY);
    _reset->move(second + pillPaddingX + buttonSide + resetGap, pillPaddingY);
    // Each action must be set, since running an empty std::function throws.
    connect(_zoomOut, &QAbstractButton::clicked, this, [run = actions.zoomOut] { run(); });
    connect(_zoomIn, &QAbstractButton::clicked, this, [run = actions.zoomIn] { run(); });
    connect(_resetTo100, &QAbstractButton::clicked, this, [run = actions.resetTo100] { run(); });
    connect(_reset, &QAbstractButton::clicked, this, [run = actions.resetPanAndZoom] { run(); });
    setPercent(100);
}

void CanvasZoomControls::setPercent(int percent)
{
    _percent = percent;
    // The limits are one percent inside 10..3000, so a button stays usable while a shortened step
    // is possible: at 11 % zooming out still reaches 10 %.
    _zoomOut->setEnabled(percent >= 11);
    _zoomIn->setEnabled(percent <= 2999);
    // Only the number's box is repainted here; the buttons repaint themselves when their enabled
    // state changes.
    update(percentBox().toAlignedRect());
}

QRectF CanvasZoomControls::percentBox() const
{
    return QRectF(pillPaddingX + buttonSide, pillPaddingY, percentWidth, buttonSide);
}

void CanvasZoomControls::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // Half the height makes the ends full semicircles.
    const qreal radius = pillHeight / 2.0;
    painter.drawRoundedRect(QRectF(0, 0, firstPillWidth, pillHeight), radius, radius);
    painter.drawRoundedRect(QRectF(firstPillWidth + pillGap, 0, secondPillWidth, pillHeight), radius, radius);
    // The program's serif face has hairline strokes that never reach their colour at 12 px; the digits take
    // the shipped sans face.
    QFont font = painter.font();
    ensureLabelFamilyRegistered(QStringLiteral("Microsoft YaHei"));
    font.setFamilies({QStringLiteral("Microsoft YaHei")});
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor::fromRgba(percentColour));
    painter.drawText(percentBox(), Qt::AlignCenter, QStringLiteral("%1%").arg(_percent));
}
