#pragma once

#include "services/service_call.h"

#include <QStringList>

enum class CloudLabelSortDir { none, asc, desc };

// The sort of the cloud label list: a direction per axis, and the axes in the order they were last
// changed, so that the axis changed last sorts first.
struct CloudLabelSortState {
    CloudLabelSortDir title = CloudLabelSortDir::none;
    CloudLabelSortDir size = CloudLabelSortDir::none;
    QStringList keyOrder; // "title" and "size" of the axes that sort, changed least recently first

    CloudLabelSortState cycleTitle() const;
    CloudLabelSortState cycleSize() const;
    // The "orderNField"/"orderNDir" keys of a list request; empty when nothing sorts.
    QueryParameters toListQuery() const;

    bool operator==(const CloudLabelSortState &) const = default;
};
