#pragma once

#include <QList>
#include <QSize>
#include <QString>

// One picture file of the image list; its path is its identity.
struct PickedImageRef {
    QString filePath;
    QString displayName;
    // The picture's size as its file's header gives it, read when the picture joins the list; invalid when
    // the header cannot be read. The list holds no picture data.
    QSize pixelSize = QSize();

    bool operator==(const PickedImageRef &) const = default;
};

// One entry of the image list. Entries are values: a change replaces the entry by a changed copy.
struct PickedSlot {
    PickedImageRef ref;
    bool scaleEqual = true; // keep the proportions; false: fill the page width
    int dirIndex = 0;       // 0°, 90° or 180°: turns the preview only

    const QString &refKey() const { return ref.filePath; }
    bool operator==(const PickedSlot &) const = default;
};
