#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

#include <optional>

// The paper kinds ("roll", "fold") and their sizes, with the digits shown in the width and height boxes.
struct ImagePrintSize {
    const char *id;
    const char *paperKind;
    const char *labelKey;
    const char *widthDigits;
    const char *heightDigits;
};

inline const QString rollPaperKind = QStringLiteral("roll");
inline const QString foldPaperKind = QStringLiteral("fold");

// The size ids of a paper kind in their order ("fold" gives the sheets, any other kind the rolls).
QStringList imagePrintSizeIds(const QString &paperKind);
// The translation key of a size id's label; empty for an unknown id.
QString imagePrintSizeLabelKey(const QString &sizeId);
QString imagePrintWidthDigits(const QString &paperKind, const QString &sizeId);
QString imagePrintHeightDigits(const QString &paperKind, const QString &sizeId);
// The page width and height in millimetres; 56 and 30 when the digits do not read as a number.
double imagePrintPageWidthMm(const QString &paperKind, const QString &sizeId);
double imagePrintPageHeightMm(const QString &paperKind, const QString &sizeId);

// The height of a roll page of `widthMm` for a picture of these pixels: the picture's proportions, limited to
// 1..3000 mm; none when the size is unknown or the height would be below 1 mm.
std::optional<double> rollPageHeightMm(double widthMm, const std::optional<QSize> &pixels);
// The pixel size of the first frame of a picture file or of picture bytes; none when unreadable.
std::optional<QSize> imageFilePixelSize(const QString &path);
std::optional<QSize> imageBytesPixelSize(const QByteArray &bytes);
// The height box's digits: a known roll height rounded (halves away from zero), else the height digits.
QString heightDigitsForDisplay(const QString &paperKind, const QString &sizeId, std::optional<double> rollHeightMm);
