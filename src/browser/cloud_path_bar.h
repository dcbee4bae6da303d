#pragma once

#include <QWidget>

class CloudBrowserListing;
class QScrollArea;

// The path bar of the cloud browser inside a folder: a back button and the breadcrumb from the cloud's root to
// the folder shown, in which every name before the last opens its folder. The breadcrumb scrolls sideways (a
// vertical wheel too) and each name is cut with an ellipsis, so no depth of folders and no length of names
// widens the window; the current folder, at its end, is the part in view.
class CloudPathBar : public QWidget {
public:
    explicit CloudPathBar(CloudBrowserListing &listing, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *_buildCrumbs();
    QWidget *_buildSegment(int index, const QString &text, bool current);

    CloudBrowserListing &_listing;
    QScrollArea *_scroll;
};
