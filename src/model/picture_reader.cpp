#include "model/picture_reader.h"

#include "model/picture_limits.h"

#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <zlib.h>

#include <algorithm>

namespace {

// The SVG element that draws another picture (no label element kind).
const QLatin1String svgPictureTag("image");

constexpr qint64 megabyte = 1024 * 1024;

void limitDecoding()
{
    static const bool limited = [] {
        QImageReader::setAllocationLimit(pictureDecodeMaxMegabytes);
        return true;
    }();
    Q_UNUSED(limited);
}

// A gzip stream unpacked, or none when it is broken or unpacks past the limit (`pastLimit` set then).
std::optional<QByteArray> gunzipped(const QByteArray &packed, qint64 limit, bool &pastLimit)
{
    pastLimit = false;
    z_stream stream{};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    QByteArray unpacked;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    int status = Z_OK;
    while (status == Z_OK) {
        const qsizetype before = unpacked.size();
        const qsizetype step = 256 * 1024;
        if (before + step > limit + 1) {
            pastLimit = true;
            break;
        }
        unpacked.resize(before + step);
        stream.next_out = reinterpret_cast<Bytef *>(unpacked.data() + before);
        stream.avail_out = uInt(step);
        status = inflate(&stream, Z_NO_FLUSH);
        unpacked.resize(before + step - qsizetype(stream.avail_out));
    }
    inflateEnd(&stream);
    if (status != Z_STREAM_END)
        return std::nullopt;
    return unpacked;
}

// The raster picture a data address of an SVG <image> embeds, as the SVG reader finds it (Base64 after the last
// "base64,"), when it decodes as a picture that is no SVG itself.
std::optional<QByteArray> embeddedRaster(QStringView reference)
{
    const QStringView trimmed = reference.trimmed();
    if (!trimmed.startsWith(QLatin1String("data")))
        return std::nullopt;
    const qsizetype base64 = trimmed.lastIndexOf(QLatin1String("base64,"));
    if (base64 < 0)
        return std::nullopt;
    QByteArray bytes = QByteArray::fromBase64(trimmed.mid(base64 + 7).toLatin1());
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (reader.format().startsWith("svg") || reader.read().isNull())
        return std::nullopt;
    return bytes;
}

// Writes the element's start as the document spells it (prefixes and namespace declarations unchanged), with
// these attributes.
void writeStartAsSpelt(const QXmlStreamReader &reader, QXmlStreamWriter &writer, const QXmlStreamAttributes &attributes)
{
    writer.writeStartElement(reader.qualifiedName().toString());
    for (const QXmlStreamNamespaceDeclaration &declaration : reader.namespaceDeclarations()) {
        const QString prefix = declaration.prefix().toString();
        writer.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix,
                              declaration.namespaceUri().toString());
    }
    for (const QXmlStreamAttribute &attribute : attributes)
        writer.writeAttribute(attribute.qualifiedName().toString(), attribute.value().toString());
}

// An <image> is kept when each of its references embeds a raster picture; each is then written anew as a plain
// data address, so that the SVG reader decodes exactly what was checked here and never falls back to a file.
bool writeEmbeddedImage(const QXmlStreamReader &reader, QXmlStreamWriter &writer)
{
    QXmlStreamAttributes attributes;
    bool referenced = false;
    for (const QXmlStreamAttribute &attribute : reader.attributes()) {
        if (attribute.name() != QLatin1String("href")) {
            attributes.append(attribute);
            continue;
        }
        const std::optional<QByteArray> raster = embeddedRaster(attribute.value());
        if (!raster)
            return false;
        referenced = true;
        attributes.append(attribute.qualifiedName().toString(),
                          QStringLiteral("data:;base64,") + QString::fromLatin1(raster->toBase64()));
    }
    if (referenced)
        writeStartAsSpelt(reader, writer, attributes);
    return referenced;
}

} // namespace

std::optional<QByteArray> svgWithoutOutsideReferences(const QByteArray &svg)
{
    QXmlStreamReader reader(svg);
    QByteArray kept;
    QXmlStreamWriter writer(&kept);
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement:
            if (reader.name() == svgPictureTag) {
                if (!writeEmbeddedImage(reader, writer))
                    reader.skipCurrentElement();
                break;
            }
            writeStartAsSpelt(reader, writer, reader.attributes());
            break;
        // The document type may declare entities that name files; processing instructions may name style sheets.
        case QXmlStreamReader::DTD:
        case QXmlStreamReader::EntityReference:
        case QXmlStreamReader::ProcessingInstruction:
        case QXmlStreamReader::Invalid: break;
        default: writer.writeCurrentToken(reader); break;
        }
    }
    if (reader.hasError())
        return std::nullopt;
    return kept;
}

PictureReader::PictureReader(const QString &filePath, const QByteArray &bytes)
{
    limitDecoding();
    QIODevice *device = &_buffer;
    if (!filePath.isEmpty()) {
        _file.setFileName(filePath);
        const QFileInfo file(filePath);
        if (!file.exists())
            _openFault = PictureReadFault::NoFile;
        else if (!file.isFile())
            _openFault = PictureReadFault::NotAFile;
        else if (!_file.open(QIODevice::ReadOnly))
            _openFault = PictureReadFault::CannotOpen;
        if (_openFault != PictureReadFault::None)
            return;
        device = &_file;
    } else {
        _buffer.setData(bytes);
        _buffer.open(QIODevice::ReadOnly);
    }
    // Told from the first bytes alone; the document itself is read once its size or picture is asked for.
    _format = QImageReader::imageFormat(device);
    _svg = _format.startsWith("svg");
    _reader.setDevice(device);
    _reader.setAutoTransform(true);
}

bool PictureReader::prepareSvg()
{
    if (_svgPrepared)
        return !_svgRefused;
    _svgPrepared = true;
    _svgRefused = true;
    QIODevice *device = _reader.device();
    if (!device)
        return false;
    // Read into a buffer of the document's own size; one past the limit is refused unread.
    const qint64 own = device->bytesAvailable();
    _svgFault = PictureReadFault::DocumentTooLarge;
    if (own > pictureDownloadMaxBytes)
        return false;
    const QByteArray document = device->read(own);
    const bool packed = document.startsWith("\x1f\x8b");
    bool pastLimit = false;
    const std::optional<QByteArray> plain = packed ? gunzipped(document, pictureDownloadMaxBytes, pastLimit) : document;
    if (!plain) {
        _svgFault = pastLimit ? PictureReadFault::DocumentTooLarge : PictureReadFault::Damaged;
        return false;
    }
    _svgFault = PictureReadFault::Damaged;
    const std::optional<QByteArray> kept = svgWithoutOutsideReferences(*plain);
    if (!kept)
        return false;
    _svgFault = PictureReadFault::None;
    _reader.setDevice(nullptr);
    _buffer.close();
    _buffer.setData(*kept);
    _buffer.open(QIODevice::ReadOnly);
    _reader.setDevice(&_buffer);
    _reader.setFormat("svg");
    _svgRefused = false;
    return true;
}

double PictureReader::decodedBytesAhead()
{
    if (!readable() || (_svg && !prepareSvg()))
        return 0;
    const QSize size = _reader.size();
    if (!size.isValid())
        return 0;
    const QImage::Format format = _reader.imageFormat();
    const int bitsPerPixel = format == QImage::Format_Invalid ? 32 : QImage::toPixelFormat(format).bitsPerPixel();
    // Never a product of integers wrapped round to a small one.
    return double(size.width()) * size.height() * (std::max(bitsPerPixel, 8) / 8);
}

QSize PictureReader::size()
{
    if (!readable() || (_svg && !prepareSvg()))
        return {};
    const QSize stored = _reader.size();
    return _reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

PictureReadFault PictureReader::faultAhead()
{
    if (!readable())
        return _openFault;
    // An SVG's size takes its whole document.
    if (_svg)
        return PictureReadFault::None;
    if (!canRead())
        return PictureReadFault::NotAPicture;
    if (decodedBytesAhead() > double(pictureDecodeMaxMegabytes) * megabyte)
        return PictureReadFault::PastDecodeLimit;
    return PictureReadFault::None;
}

QImage PictureReader::read(QSize size)
{
    _fault = PictureReadFault::None;
    if (!readable()) {
        _fault = _openFault;
        return {};
    }
    if (_svg && !prepareSvg()) {
        _fault = _svgFault;
        return {};
    }
    if (!canRead()) {
        _fault = PictureReadFault::NotAPicture;
        return {};
    }
    const QSize own = this->size();
    if (!own.isValid()) {
        _fault = PictureReadFault::NoSize;
        return {};
    }
    // The limit is judged by the picture's own size: a scaled read allocates less, and the decoders' own check
    // would then let a picture through that is refused when read whole.
    if (decodedBytesAhead() > double(pictureDecodeMaxMegabytes) * megabyte) {
        _fault = PictureReadFault::PastDecodeLimit;
        return {};
    }
    if (size.isValid() && size != own && size == size.boundedTo(own)) {
        // The reader scales before it turns the picture as its file says.
        const bool turned = _reader.transformation() & QImageIOHandler::TransformationRotate90;
        _reader.setScaledSize(turned ? size.transposed() : size);
    }
    QImage picture = _reader.read();
    if (picture.isNull())
        _fault = PictureReadFault::Damaged;
    return picture;
}
