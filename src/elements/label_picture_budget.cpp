/*
 * Decides whether more picture bytes fit the budget, and drops unnamed kept pictures when that
 * makes enough room.
 */
#include "elements/label_picture_budget.h"

bool LabelPictureBudget::makeRoom(double bytes, KeptLabelPictures &kept,
                                  const std::function<QSet<QString>()> &named) const
{
    // Compared as real numbers: a size a header makes up cannot overflow the sum.
    if (double(held(kept)) + bytes <= budgetBytes)
        return true;
    if (!named)
        return false;
    const QStringList unnamed = kept.unnamedLeastRecentFirst(named());
    qint64 freeable = 0;
    // Added up before anything is dropped, so a request that cannot be met leaves the kept
    // pictures untouched.
    for (const QString &key : unnamed)
        freeable += kept.find(key)->image.sizeInBytes();
    if (double(held(kept) - freeable) + bytes > budgetBytes)
        return false;
    for (const QString &key : unnamed) {
        // Stops as soon as the request fits, sparing the more recently used.
        if (double(held(kept)) + bytes <= budgetBytes)
            break;
        kept.drop(key);
    }
    return true;
}
