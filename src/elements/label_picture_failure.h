#pragma once

#include "model/picture_reader.h"

#include <QDateTime>
#include <QSize>
#include <QString>
#include <QtGlobal>

// Why a picture a label names cannot be shown: what a view draws broken, and what an export or a print that shows it
// says instead of drawing a broken mark where the picture belongs.
struct LabelPictureFailure {
    enum class Reason {
        // Reading it failed for `fault`: for PastDecodeLimit it takes `bytes` at its own size `size` past the
        // decoder's `limitBytes`; for DocumentTooLarge its document is past `limitBytes`.
        Unreadable,
        // Reading it takes `bytes` (its own size `size`, where its header told), and beside the `othersBytes` the
        // other pictures hold there is no room for them within `limitBytes`, the memory kept for pictures.
        NoRoom,
        // A web picture that could not be downloaded.
        NotDownloaded,
        // Not loaded within the `limitSeconds` a capture waits for its pictures.
        NotLoadedInTime,
        // Pasted from another program: nothing is read from it until the label is saved.
        Held,
    };
    Reason reason = Reason::Unreadable;
    PictureReadFault fault = PictureReadFault::Damaged;
    QSize size;
    // Real numbers: a header can tell more bytes than a 64-bit integer holds, and the figure is said as it is.
    double bytes = 0;
    double othersBytes = 0;
    qint64 limitBytes = 0;
    int limitSeconds = 0;
};

// A read that failed with `fault` (not None): with the picture's own size where its header told it, and for a picture
// or document too large, the bytes it takes and the limit it is past.
LabelPictureFailure labelPictureReadFailure(PictureReadFault fault, QSize size, double bytes);

// A failure as the picture store keeps it: why, and what tells when it is worth trying again.
struct LabelPictureFailureRecord {
    LabelPictureFailure why;
    // On the program's timers: a web picture is tried again after a pause.
    qint64 failedAtMs = 0;
    // A file is tried again once it changes on disk.
    QDateTime fileModified;
    qint64 fileSize = -1;
};

// A record of the picture under `key` failing now for `why`: its file as it is, or the time for a web address.
LabelPictureFailureRecord labelPictureFailureNow(const QString &key, const LabelPictureFailure &why = {});

// Whether the picture under `key` that failed as recorded is not to be read again yet: a file until it changes on
// disk, a web picture for a pause after it failed, an embedded picture for good. A refusal for memory stands until the
// store tries its refusals again, whatever the picture.
bool labelPictureStillFails(const LabelPictureFailureRecord &record, const QString &key);

// How a failure's figures are said, in megabytes as they are however many (a header can tell more than a 64-bit
// integer holds): a picture's own rounded up, so that one a hair past a limit never reads as at it; what others hold
// and the limits to the nearest.
QString pictureMegabytesRoundedUp(double bytes);
QString pictureMegabytesNearest(double bytes);

// The console's line for a picture not shown for its size or for memory (none for the other reasons, which the
// broken mark says); `key` as the store keeps it.
QString labelPictureRefusalLine(const QString &key, const LabelPictureFailure &why);
