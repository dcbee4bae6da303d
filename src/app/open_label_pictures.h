#pragma once

#include "model/page_item_model.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Keeps the picture store in step with the open label tabs: a picture that an open tab names never gives
// way to make room for another, the pictures of a closed tab that no open tab names are forgotten, and a
// picture refused for memory is tried again once the tabs change.
class OpenLabelPictures {
public:
    OpenLabelPictures();
    ~OpenLabelPictures();
    OpenLabelPictures(const OpenLabelPictures &) = delete;
    OpenLabelPictures &operator=(const OpenLabelPictures &) = delete;

    // Called with the tab list each time it is published.
    void follow(const QList<PageItemModel> &tabs);

private:
    QList<PageItemModel> _tabs;
    // The pictures the tabs name, made when the store first asks after the tabs changed: a label's pictures
    // can be megabytes of embedded data, and a paint may ask once for each picture it cannot keep.
    std::optional<QSet<QString>> _named;
};
