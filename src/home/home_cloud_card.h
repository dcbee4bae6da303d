#pragma once

#include "home/home_sidebar_widgets.h"

// The cloud card of the home sidebar: the account's labels against the quota, as a ring and as "n/quota".
class HomeCloudCard : public WhiteCard {
    Q_OBJECT
public:
    static constexpr int quota = 30;

    explicit HomeCloudCard(QWidget *parent = nullptr);

    QLabel *countText() const { return _countText; }
    // The percentage in the ring, empty while it shows none.
    QString ringPercent() const { return _ring->percent(); }

    // A guest's card shows an empty ring and no labels; a user's shows the count, or a spinner while it loads.
    void showCount(bool loggedIn, bool loading, qint64 count);

private:
    CloudRing *_ring;
    QLabel *_countText;
};
