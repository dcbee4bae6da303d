/*
 * Places the sticker panel in a strip that folds by animating its own fixed width. A click on the
 * handle flips the state and starts the animation; each step changes the width, and the resize
 * that follows moves the handle along with the edge. The panel keeps its full width throughout and
 * is hidden only after a fold has finished.
 */
#include "browser/sticker_catalog_sidebar.h"

#include "browser/sticker_catalog_panel.h"
#include "forms/form_icons.h"

#include <QPainter>
#include <QVariantAnimation>

StickerSidebarHandle::StickerSidebarHandle(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("stickerSidebarHandle"));
    setFixedSize(handleWidth, handleHeight);
    setCursor(Qt::PointingHandCursor);
}

void StickerSidebarHandle::setPointsLeft(bool left)
{
    _pointsLeft = left;
    update();
}

void StickerSidebarHandle::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xE5, 0xE5, 0xE5), 1));
    painter.setBrush(underMouse() ? QColor(0xF2, 0xF3, 0xF5) : QColor(Qt::white));
    // The half-pixel inset keeps the one-pixel outline, which is centred on its path, inside the
    // widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    // The 16-pixel chevron is centred in the 22 by 52 handle: 3 pixels from each side and (52 -
    // 16) / 2 = 18 from the top.
    paintFormIcon(painter, _pointsLeft ? FormIcon::ChevronLeft : FormIcon::ChevronRight,
                  QRectF(3, (height() - 16) / 2.0, 16, 16), QColor(0x66, 0x66, 0x66));
}

StickerCatalogSidebar::StickerCatalogSidebar(const QString &recentKey, std::function<void(const QString &)> onPick,
                                             QWidget *parent)
    : QWidget(parent), _panel(new StickerCatalogPanel(recentKey, std::move(onPick), this)),
      _handle(new StickerSidebarHandle(this)), _fold(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("stickerCatalogSidebar"));
    setFixedWidth(expandedWidth);
    _fold->setDuration(foldMs);
    _fold->setEasingCurve(QEasingCurve::InOutQuad);
    connect(_fold, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &width) { setFixedWidth(width.toInt()); });
    // Reads _expanded when the animation ends, so the panel's visibility follows the latest
    // toggle.
    connect(_fold, &QVariantAnimation::finished, this, [this] { _panel->setVisible(_expanded); });
    connect(_handle, &QAbstractButton::clicked, this, &StickerCatalogSidebar::_toggle);
    _handle->raise();
}

// May be called in the middle of a fold. Stopping the animation early does not emit finished, so
// the panel is not hidden by an interrupted fold.
void StickerCatalogSidebar::_toggle()
{
    _expanded = !_expanded;
    _handle->setPointsLeft(_expanded);
    // The panel must be visible before the widening starts, or the strip would open empty and fill
    // only at the end.
    if (_expanded)
        _panel->show();
    // The content is cut off while the width moves; the panel leaves once the sidebar is folded.
    _fold->stop();
    // Starting from the present width lets a click halfway, say at 130 pixels, turn back from
    // there without a jump.
    _fold->setStartValue(width());
    _fold->setEndValue(_expanded ? expandedWidth : collapsedWidth);
    _fold->start();
    _handle->raise();
}

void StickerCatalogSidebar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The panel gets its full width whatever the sidebar's width is, so folding clips its content
    // instead of laying it out again.
    _panel->setGeometry(0, 0, StickerCatalogPanel::panelWidth, height());
    _placeHandle();
}

void StickerCatalogSidebar::_placeHandle()
{
    // Open, the handle sits at x = 230 - 22 = 208, over the panel's right edge; folded, at 0,
    // where it fills the whole strip.
    _handle->move(width() - StickerSidebarHandle::handleWidth, (height() - StickerSidebarHandle::handleHeight) / 2);
}
