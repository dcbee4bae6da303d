/*
 * Reads a picture's header cheaply or decodes the picture whole. Both functions pick their input
 * alike: a data address carries its bytes in the key, while other keys take the file path or bytes
 * of the source. Nothing here is shared between calls.
 */
#include "elements/label_picture_decode.h"

#include "model/label_picture_path.h"

namespace {

// The bytes of a data address: Base64 after the first comma; the media type is not examined.
QByteArray dataAddressBytes(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    // Strict decoding: one character outside Base64 gives no bytes at all rather than a picture
    // with a hole in it.
    const auto bytes =
        QByteArray::fromBase64Encoding(text.mid(comma + 1).toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    return bytes ? *bytes : QByteArray();
}

// The first bytes of a data address, enough for the header of a picture to tell its size.
QByteArray dataAddressHead(const QString &text)
{
    // 65,536 characters, a multiple of four, so the cut falls between whole Base64 groups: they
    // give 49,152 bytes.
    constexpr qsizetype headChars = 4 * 16 * 1024;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return {};
    const auto bytes = QByteArray::fromBase64Encoding(text.mid(comma + 1, headChars).toLatin1());
    return bytes ? *bytes : QByteArray();
}

} // namespace

LabelPictureHeader readLabelPictureHeader(const QString &key, const LabelPictureSource &source)
{
    PictureReader header(source.filePath, labelImagePathIsDataAddress(key) ? dataAddressHead(key) : source.bytes);
    LabelPictureHeader told;
    told.fault = header.faultAhead();
    told.svg = header.isSvg();
    if (!told.svg) {
        told.size = header.size();
        told.bytes = header.decodedBytesAhead();
    }
    return told;
}

LabelPictureDecoded decodeLabelPicture(const QString &key, const LabelPictureSource &source,
                                       const LabelPictureDraws &draws, QSize atLeast)
{
    PictureReader reader(source.filePath, labelImagePathIsDataAddress(key) ? dataAddressBytes(key) : source.bytes);
    LabelPictureDecoded decoded;
    decoded.size = reader.size();
    decoded.svg = reader.isSvg();
    decoded.readingBytes = reader.decodedBytesAhead();
    // expandedTo takes the larger of each side: 400 x 300 with an atLeast of 300 x 500 asks for
    // 400 x 500.
    decoded.image = reader.read(labelPictureDecodedSize(decoded.size, draws).expandedTo(atLeast));
    decoded.fault = reader.fault();
    if (!decoded.size.isValid())
        decoded.size = decoded.image.size();
    return decoded;
}
