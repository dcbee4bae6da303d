#pragma once

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cmath>

// How a picture fills its box: Cover scales it until it fills the box and cuts off the overflow (image
// elements, preset tiles); Contain scales it until it just fits, centred (label backgrounds).
enum class LabelImageFit { Cover, Contain };

// One place a picture is drawn: its box in device pixels and how the picture fills it.
struct LabelPictureDrawn {
    QSizeF box;
    LabelImageFit fit = LabelImageFit::Contain;
    bool operator==(const LabelPictureDrawn &) const = default;
};
// The places a picture is drawn.
using LabelPictureDraws = QList<LabelPictureDrawn>;
// A place that draws the picture at its own size, whatever that is: for one who does not know where it is drawn.
inline const LabelPictureDrawn labelPictureWhole{QSizeF(qInf(), qInf()), LabelImageFit::Contain};

// The size a picture of its own size `own` is decoded at for the places it is drawn: large enough that each
// place has a decoded pixel for every device pixel it covers, never larger than the picture itself (a small
// decode is never stretched where the file has more pixels). No place: its own size.
QSize labelPictureDecodedSize(QSize own, const LabelPictureDraws &draws);

// Where the encoded picture is: a file path, or the bytes of a download (a data address's bytes are read from its
// text, under which it is kept).
struct LabelPictureSource {
    QString filePath;
    QByteArray bytes;
};

// A picture kept decoded: no larger than the places that asked for it draw it, and read again from its source when
// one needs it larger.
struct KeptLabelPicture {
    QImage image;
    // Its own size, in which the part to draw is measured.
    QSize size;
    // What a decoder may hold while it reads the picture again: its whole size (an SVG draws itself at the size
    // asked, and holds no more).
    qint64 readingBytes = 0;
    quint64 lastUse = 0;
    LabelPictureSource source;
    // The same for every decode of the picture while it is kept.
    quint64 id = 0;
};

// Whether the kept picture serves every place in `draws` (none asks for nothing).
bool keptPictureServes(const KeptLabelPicture &kept, const LabelPictureDraws &draws);

// The decoded pictures, by the key the store keeps each under, and the memory they take: each counts at the size it
// is decoded at, what it holds, however large its file is.
class KeptLabelPictures {
public:
    KeptLabelPicture *find(const QString &key);
    const KeptLabelPicture *find(const QString &key) const;
    // Keeps the picture, in the place of one kept under the key before.
    void keep(const QString &key, KeptLabelPicture picture);
    void drop(const QString &key);
    qint64 bytes() const { return _bytes; }
    QStringList keys() const { return _kept.keys(); }
    // The keys of the pictures whose trimmed paths `named` lacks, least recently used first.
    QStringList unnamedLeastRecentFirst(const QSet<QString> &named) const;

private:
    QHash<QString, KeptLabelPicture> _kept;
    qint64 _bytes = 0;
};
