/*
 * Decides how large a picture is decoded and holds the decoded ones with a running total of their
 * bytes. The wanted size comes from the place that needs the most pixels, and a kept picture
 * serves new places when both its sides reach that size. The total changes only as pictures are
 * kept or dropped, so reading it never walks the table.
 */
#include "elements/label_pictures_kept.h"

#include <algorithm>

QSize labelPictureDecodedSize(QSize own, const LabelPictureDraws &draws)
{
    if (own.isEmpty() || draws.isEmpty())
        return own;
    // Device pixels a place draws for each of the picture's own: the most any place needs.
    double scale = 0;
    for (const LabelPictureDrawn &drawn : draws) {
        const double across = drawn.box.width() / own.width();
        const double down = drawn.box.height() / own.height();
        // Cover needs the larger ratio, Contain the smaller. A 4000 × 3000 picture in a 400 × 400
        // box gives 0.1 across and 0.133 down: Contain decodes it at 400 × 300, Cover at 534 ×
        // 400.
        scale = std::max(scale, drawn.fit == LabelImageFit::Cover ? std::max(across, down) : std::min(across, down));
    }
    // An infinite box, as in labelPictureWhole, gives an infinite scale and so ends here with the
    // picture's own size.
    if (!(scale < 1))
        return own;
    // The allowance keeps a side of exactly 700.0000001 pixels from becoming 701.
    const auto side = [scale](int length) { return std::clamp(int(std::ceil(length * scale - 1e-6)), 1, length); };
    return {side(own.width()), side(own.height())};
}

bool keptPictureServes(const KeptLabelPicture &kept, const LabelPictureDraws &draws)
{
    if (draws.isEmpty())
        return true;
    const QSize wanted = labelPictureDecodedSize(kept.size, draws);
    return kept.image.width() >= wanted.width() && kept.image.height() >= wanted.height();
}

KeptLabelPicture *KeptLabelPictures::find(const QString &key)
{
    const auto kept = _kept.find(key);
    return kept == _kept.end() ? nullptr : &*kept;
}

const KeptLabelPicture *KeptLabelPictures::find(const QString &key) const
{
    const auto kept = _kept.constFind(key);
    return kept == _kept.constEnd() ? nullptr : &*kept;
}

void KeptLabelPictures::keep(const QString &key, KeptLabelPicture picture)
{
    // Takes the bytes of a picture already under this key off the total; insert alone would
    // replace it and leave them counted.
    drop(key);
    _bytes += picture.image.sizeInBytes();
    _kept.insert(key, std::move(picture));
}

void KeptLabelPictures::drop(const QString &key)
{
    const auto kept = _kept.constFind(key);
    if (kept == _kept.constEnd())
        return;
    // Read before the erase, which ends the iterator's validity.
    _bytes -= kept->image.sizeInBytes();
    _kept.erase(kept);
}

QStringList KeptLabelPictures::unnamedLeastRecentFirst(const QSet<QString> &named) const
{
    QStringList unnamed;
    for (auto it = _kept.cbegin(); it != _kept.cend(); ++it) {
        // Only the comparison trims: the key is returned as stored, so that find and drop still
        // match it.
        if (!named.contains(it.key().trimmed()))
            unnamed.append(it.key());
    }
    std::sort(unnamed.begin(), unnamed.end(),
              [this](const QString &a, const QString &b) {
                  return _kept.constFind(a)->lastUse < _kept.constFind(b)->lastUse;
              });
    return unnamed;
}
