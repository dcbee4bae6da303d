/*
 * Draws a row with one pill button and reports a click on it through a callback. A click alone
 * changes nothing on screen: the bar hands the content kind to the callback, and the pill takes
 * its new look when setKind() passes the result to setSelected(). The size hints and the painting
 * use the same paddings, so the text fits at the preferred width and is cut below it.
 */
#include "browser/mycloud_kind_tab_bar.h"

#include "browser/browser_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int padding = 12;
constexpr int iconGap = 6;
constexpr int textSize = 12;

QFont segmentFont(QFont font)
{
    font.setPixelSize(textSize);
    return font;
}

} // namespace

TabSegment::TabSegment(bool selected, const QString &iconAsset, const QString &label, const QColor &accent,
                       QWidget *parent)
    : QAbstractButton(parent), _selected(selected), _iconAsset(iconAsset), _accent(accent)
{
    setText(label);
    setFont(segmentFont(font()));
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(pillHeight);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
}

void TabSegment::setSelected(bool selected)
{
    _selected = selected;
    update();
}

QSize TabSegment::sizeHint() const
{
    // 12 + 14 + 6 + text + 12: a text 50 px wide asks for 94 px. With the Maximum policy a layout
    // gives the pill no more than this.
    return {padding + iconSize + iconGap + fontMetrics().horizontalAdvance(text()) + padding, pillHeight};
}

QSize TabSegment::minimumSizeHint() const
{
    // Room for the ellipsis alone, so that a narrow row can shrink the pill.
    return {padding + iconSize + iconGap + fontMetrics().horizontalAdvance(QStringLiteral("…")) + padding, pillHeight};
}

void TabSegment::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath pill;
    // Half a pixel in on each side, so that the 1 px outline, centred on the path, stays inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(pill, _selected ? _accent : QColor(Qt::white));
    painter.setPen(QPen(_accent, 1));
    painter.drawPath(pill);
    const QColor ink = _selected ? QColor(Qt::white) : _accent;
    painter.drawPixmap(QPointF(padding, (pillHeight - iconSize) / 2.0),
                       cachedAssetIcon(_iconAsset, QSize(iconSize, iconSize), ink, devicePixelRatioF()));
    // Padding, icon and gap take 44 px, which leaves the text 50 px of a pill 94 px wide.
    const QRect textBox(padding + iconSize + iconGap, 0, width() - 2 * padding - iconSize - iconGap, pillHeight);
    painter.setPen(ink);
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
    paintFocusFrame(painter, *this, height() / 2.0);
}

MyCloudKindTabBar::MyCloudKindTabBar(MyCloudContentKind kind, std::function<void(MyCloudContentKind)> onChanged,
                                     QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("cloudKindTabBar"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 4, 24, 8);
    _tag = new TabSegment(kind == MyCloudContentKind::tag, BrowserIcon::cloudTag,
                          trKey(QStringLiteral("cloud_tab_tag")), QColor(brand::blue));
    _tag->setObjectName(QStringLiteral("cloudTabTag"));
    // Runs also when the pill is already selected; an empty callback is allowed.
    connect(_tag, &QAbstractButton::clicked, this, [onChanged = std::move(onChanged)] {
        if (onChanged)
            onChanged(MyCloudContentKind::tag);
    });
    row->addWidget(_tag);
    row->addStretch(1);
}

void MyCloudKindTabBar::setKind(MyCloudContentKind kind)
{
    _tag->setSelected(kind == MyCloudContentKind::tag);
}
