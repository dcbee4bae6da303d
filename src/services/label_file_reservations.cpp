#include "services/label_file_reservations.h"

#include "model/label_file_path_utils.h"

#include <QHash>

namespace {

QString heldKey(const QString &path)
{
    return canonicalLabelFilePath(path).toLower();
}

// How many holds each file has: two saves of one tab may hold its own file one after the other, never at once.
QHash<QString, int> &holds()
{
    static QHash<QString, int> held;
    return held;
}

} // namespace

LabelFileHold holdLabelFile(const QString &path)
{
    const QString key = heldKey(path);
    ++holds()[key];
    return LabelFileHold(nullptr, [key](const void *) {
        if (--holds()[key] == 0)
            holds().remove(key);
    });
}

bool labelFileHeld(const QString &path)
{
    return holds().contains(heldKey(path));
}
