/*
 * Lays out a back button, a divider and a scrollable row of folder names, and sends clicks on them
 * to the listing. The names are read from the listing's path once, in the constructor, so a
 * changed path needs a new bar. Each clickable name carries its path index as a property. One
 * event filter serves both the names and the scroll viewport, and tells them apart by that
 * property.
 */
#include "browser/cloud_path_bar.h"

#include "browser/cloud_browser_listing.h"
#include "browser/cloud_text_button.h"
#include "forms/elided_label.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

constexpr int sideInset = 24;
constexpr int segmentMaxWidth = 200; // a longer folder name is cut with an ellipsis

} // namespace

CloudPathBar::CloudPathBar(CloudBrowserListing &listing, QWidget *parent) : QWidget(parent), _listing(listing)
{
    setObjectName(QStringLiteral("cloudPathBar"));
    setFixedHeight(36);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(sideInset, 0, sideInset, 0);
    auto *back = cloudTextButton(QStringLiteral("←"), QStringLiteral("cloudPathBack"));
    connect(back, &QPushButton::clicked, this, [this] { _listing.navigateUp(); });
    row->addWidget(back);
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::VLine);
    row->addWidget(divider);

    _scroll = new QScrollArea;
    _scroll->setObjectName(QStringLiteral("cloudPathCrumbs"));
    _scroll->setWidget(_buildCrumbs());
    _scroll->setWidgetResizable(true);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Lets the bar become narrower than its names, which then scroll.
    _scroll->setMinimumWidth(0);
    _scroll->viewport()->setAutoFillBackground(false);
    row->addWidget(_scroll, 1);
    QScrollBar *sideways = _scroll->horizontalScrollBar();
    // The scroll range is only known after the layout has run, so the jump to the end is queued.
    // With _scroll as its context, the call is dropped if the bar is destroyed first.
    QMetaObject::invokeMethod(
        _scroll, [sideways] { sideways->setValue(sideways->maximum()); }, Qt::QueuedConnection);
    _scroll->viewport()->installEventFilter(this);
}

QWidget *CloudPathBar::_buildCrumbs()
{
    auto *crumbs = new QWidget;
    crumbs->setAutoFillBackground(false);
    auto *line = new QHBoxLayout(crumbs);
    line->setContentsMargins(0, 0, 0, 0);
    const QList<CloudPathSeg> &path = _listing.path();
    // Index -1 stands for the root. For the path A, B the names are cloudPathSegment0 (root),
    // cloudPathSegment1 (A) and cloudPathCurrent (B). With an empty path the root itself is the
    // current segment.
    for (int i = -1; i < path.size(); ++i) {
        if (i >= 0)
            line->addWidget(new QLabel(QStringLiteral("›")));
        const QString text = i < 0 ? trKey(QStringLiteral("home_my_cloud")) : path.at(i).name;
        line->addWidget(_buildSegment(i, text, i == path.size() - 1));
    }
    line->addStretch(1);
    return crumbs;
}

QWidget *CloudPathBar::_buildSegment(int index, const QString &text, bool current)
{
    auto *segment = new ElidedLabel;
    segment->setObjectName(current ? QStringLiteral("cloudPathCurrent")
                                   : QStringLiteral("cloudPathSegment%1").arg(index + 1));
    QFont font = segment->font();
    font.setPixelSize(13);
    font.setWeight(current ? QFont::DemiBold : QFont::Normal);
    segment->setFont(font);
    QPalette colours = segment->palette();
    colours.setColor(QPalette::WindowText, QColor(current ? brand::text : brand::textSecondary));
    segment->setPalette(colours);
    segment->setFullText(text);
    segment->setMaximumWidth(segmentMaxWidth);
    // The minimum keeps the layout from squeezing names, so a long path overflows into scrolling.
    // Text 80 px wide gets at least 82 px; text 300 px wide gets 200 and is cut.
    segment->setMinimumWidth(std::min(segmentMaxWidth, segment->fontMetrics().horizontalAdvance(text) + 2));
    // The current folder gets neither filter nor index, so clicking it does not navigate.
    if (!current) {
        segment->setCursor(Qt::PointingHandCursor);
        segment->installEventFilter(this);
        segment->setProperty("pathIndex", index);
    }
    return segment;
}

bool CloudPathBar::eventFilter(QObject *watched, QEvent *event)
{
    // Validity tests that the property is present, not its value, so the root's -1 passes too.
    if (const QVariant index = watched->property("pathIndex"); index.isValid()) {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            _listing.navigateToPathIndex(index.toInt());
            return true;
        }
        return false;
    }
    if (watched == _scroll->viewport() && event->type() == QEvent::Wheel) {
        // A vertical wheel scrolls the breadcrumb sideways.
        const QPoint delta = static_cast<QWheelEvent *>(event)->angleDelta();
        QScrollBar *bar = _scroll->horizontalScrollBar();
        // One usual wheel notch of 120 moves the names by 60 px; turning the wheel down gives a
        // negative delta and moves right. The scroll bar clamps the value at both ends.
        bar->setValue(bar->value() - (delta.y() != 0 ? delta.y() : delta.x()) / 2);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
