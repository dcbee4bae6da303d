/*
 * Steps a sort axis from none to ascending to descending and back, and writes the result as
 * numbered request keys. Both cycle methods change a copy through one helper, which keeps a key in
 * keyOrder only while its axis has a direction. toListQuery relies on that match when it walks the
 * list backwards.
 */
#include "browser/cloud_label_sort_state.h"

namespace {

const QString titleKey = QStringLiteral("title");
const QString sizeKey = QStringLiteral("size");

CloudLabelSortDir nextDir(CloudLabelSortDir dir)
{
    switch (dir) {
    case CloudLabelSortDir::none: return CloudLabelSortDir::asc;
    case CloudLabelSortDir::asc: return CloudLabelSortDir::desc;
    case CloudLabelSortDir::desc: break;
    }
    return CloudLabelSortDir::none;
}

// Moves one axis of `state` on; `axis` is that axis inside `state`.
CloudLabelSortState cycled(CloudLabelSortState &state, const QString &key, CloudLabelSortDir &axis)
{
    axis = nextDir(axis);
    // Removing the key first avoids duplicates and moves a changed axis to the end. Title, size,
    // title gives [size, title], so the query has order1 title desc and order2 size asc.
    state.keyOrder.removeAll(key);
    if (axis != CloudLabelSortDir::none)
        state.keyOrder.append(key);
    return state;
}

} // namespace

CloudLabelSortState CloudLabelSortState::cycleTitle() const
{
    CloudLabelSortState next = *this;
    return cycled(next, titleKey, next.title);
}

CloudLabelSortState CloudLabelSortState::cycleSize() const
{
    CloudLabelSortState next = *this;
    return cycled(next, sizeKey, next.size);
}

QueryParameters CloudLabelSortState::toListQuery() const
{
    QueryParameters query;
    if (title == CloudLabelSortDir::none && size == CloudLabelSortDir::none)
        return query;
    int order = 1;
    // The axis changed last sorts first.
    for (auto it = keyOrder.crbegin(); it != keyOrder.crend(); ++it, ++order) {
        const CloudLabelSortDir dir = *it == titleKey ? title : size;
        query.append({QStringLiteral("order%1Field").arg(order), *it});
        query.append({QStringLiteral("order%1Dir").arg(order),
                      dir == CloudLabelSortDir::asc ? QStringLiteral("asc") : QStringLiteral("desc")});
    }
    return query;
}
