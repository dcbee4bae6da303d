/*
 * Lays out the cloud card and turns the login state, loading flag and count into a ring state and
 * a line of text.
 */
#include "home/home_cloud_card.h"

#include "home/home_icons.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

HomeCloudCard::HomeCloudCard(QWidget *parent) : WhiteCard(QStringLiteral("homeCloudCard"), true, parent)
{
    _ring = new CloudRing;
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(sidebarIcon(HomeIcon::Cloud, 18, QColor(brand::blue)));
    title->addWidget(sidebarText(trKey(QStringLiteral("cloud_storage_title")), 13, QColor(0xFF1F2329), true), 1);
    title->addWidget(_ring);
    _countText = sidebarText(QString(), 13, QColor(0xFF4E5969));
    _countText->setObjectName(QStringLiteral("homeCloudCount"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 10, 12);
    column->setSpacing(10);
    column->addLayout(title);
    column->addWidget(_countText);
}

void HomeCloudCard::showCount(bool loggedIn, bool loading, qint64 count)
{
    // A guest always reads as 0, whatever count is passed in.
    const qint64 shown = loggedIn ? count : 0;
    // 12 labels of 30 give 0.4 and "40" in the ring. 45 labels are held at 1.0, while the text
    // below still says 45/30.
    const double fraction = qBound(0.0, double(shown) / quota, 1.0);
    // Loading affects the ring only; the text keeps showing the count passed in.
    if (loggedIn && loading)
        _ring->showLoading();
    else
        _ring->showFraction(fraction, loggedIn ? std::optional<int>(int(std::lround(fraction * 100))) : std::nullopt);
    _countText->setText(QStringLiteral("%1/%2").arg(shown).arg(quota));
}
