/*
 * Builds, records and words the reasons a picture is not shown. A failure is stamped with what can
 * later show that a retry is worthwhile, and labelPictureStillFails compares that stamp with the
 * present. The console line is made from the figures in the failure, and is empty for reasons that
 * take none.
 */
#include "elements/label_picture_failure.h"

#include "model/label_picture_path.h"
#include "model/picture_limits.h"
#include "platform/timer_scheduler.h"

#include <QFileInfo>

#include <cmath>

namespace {

constexpr qint64 webRetryPauseMs = 15'000;
constexpr double megabyte = 1024.0 * 1024.0;

// The console names a data address by its kind alone: its text can be megabytes long.
QString shownName(const QString &key)
{
    return labelImagePathIsDataAddress(key) ? QStringLiteral("embedded picture") : key;
}

} // namespace

QString pictureMegabytesRoundedUp(double bytes)
{
    // One byte past 250 MB, 262,144,001 bytes, gives "251" here and "250" from
    // pictureMegabytesNearest.
    return QString::number(std::ceil(bytes / megabyte), 'f', 0);
}

QString pictureMegabytesNearest(double bytes)
{
    return QString::number(bytes / megabyte, 'f', 0);
}

LabelPictureFailure labelPictureReadFailure(PictureReadFault fault, QSize size, double bytes)
{
    LabelPictureFailure why{.reason = LabelPictureFailure::Reason::Unreadable, .fault = fault, .size = size};
    if (fault == PictureReadFault::PastDecodeLimit) {
        why.bytes = bytes;
        // Widened before multiplying, so that the product is worked out in 64 bits.
        why.limitBytes = qint64(pictureDecodeMaxMegabytes) * 1024 * 1024;
    } else if (fault == PictureReadFault::DocumentTooLarge) {
        why.limitBytes = pictureDownloadMaxBytes;
    }
    return why;
}

LabelPictureFailureRecord labelPictureFailureNow(const QString &key, const LabelPictureFailure &why)
{
    LabelPictureFailureRecord record;
    record.why = why;
    // The text of a data address is its content and cannot change under the same key, so the
    // record needs no time or file stamp.
    if (labelImagePathIsDataAddress(key))
        return record;
    if (labelImagePathIsRemote(key)) {
        record.failedAtMs = programTimers().nowMs();
        return record;
    }
    // A missing file gives an invalid time and size 0. These match on each later check until the
    // file appears, so it is then tried again.
    const QFileInfo file(key);
    record.fileModified = file.lastModified();
    record.fileSize = file.size();
    return record;
}

bool labelPictureStillFails(const LabelPictureFailureRecord &record, const QString &key)
{
    // Tested before the web address, or a web picture refused for memory would be downloaded again
    // after each pause.
    if (record.why.reason == LabelPictureFailure::Reason::NoRoom || labelImagePathIsDataAddress(key))
        return true;
    // At exactly 15,000 ms the picture still counts as failed; from 15,001 ms it may be tried
    // again.
    if (labelImagePathIsRemote(key))
        return programTimers().nowMs() - record.failedAtMs <= webRetryPauseMs;
    const LabelPictureFailureRecord now = labelPictureFailureNow(key);
    return now.fileModified == record.fileModified && now.fileSize == record.fileSize;
}

QString labelPictureRefusalLine(const QString &key, const LabelPictureFailure &why)
{
    const QString limit = pictureMegabytesNearest(double(why.limitBytes));
    if (why.reason == LabelPictureFailure::Reason::Unreadable && why.fault == PictureReadFault::PastDecodeLimit)
        return QStringLiteral("[LabelPictures] %1 not shown: its %2 MB are past the %3 MB a picture may take")
            .arg(shownName(key), pictureMegabytesRoundedUp(why.bytes), limit);
    // What is past the budget is the sum: the picture beside those already held.
    if (why.reason == LabelPictureFailure::Reason::NoRoom)
        return QStringLiteral("[LabelPictures] %1 not shown: its %2 MB and the %3 MB the other pictures hold are past "
                              "the %4 MB kept for pictures")
            .arg(shownName(key), pictureMegabytesRoundedUp(why.bytes), pictureMegabytesNearest(why.othersBytes), limit);
    return {};
}
