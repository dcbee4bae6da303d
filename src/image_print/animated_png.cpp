/*
 * Encodes pictures as PNG through Qt and joins several of them into one animated PNG. Each frame
 * is encoded as a complete file and split into chunks; then the first frame's header and the image
 * data of all frames are written out again under animation chunks. Other chunks are dropped.
 */
#include "image_print/animated_png.h"

#include <QBuffer>
#include <QImageWriter>
#include <QtEndian>

#include <zlib.h>

namespace {

constexpr char pngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int signatureLength = 8;

struct Chunk {
    QByteArray type;
    QByteArray data;
};

QByteArray bigEndian32(quint32 value)
{
    QByteArray bytes(4, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

QByteArray bigEndian16(quint16 value)
{
    QByteArray bytes(2, '\0');
    qToBigEndian(value, bytes.data());
    return bytes;
}

void appendChunk(QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    png += bigEndian32(quint32(data.size()));
    const QByteArray typed = type + data;
    png += typed;
    // The checksum covers type and data but not the length field.
    png += bigEndian32(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
}

// The chunks of a PNG file; empty for bytes that are not one.
QList<Chunk> chunksOf(const QByteArray &png)
{
    QList<Chunk> chunks;
    if (!png.startsWith(QByteArray(pngSignature, signatureLength)))
        return chunks;
    qsizetype at = signatureLength;
    // A chunk takes 12 bytes besides its data: length, type and checksum, 4 each. A 13-byte header
    // chunk thus moves the position from 8 to 33. One that claims more bytes than remain voids the
    // whole list.
    while (at + 12 <= png.size()) {
        const quint32 length = qFromBigEndian<quint32>(png.constData() + at);
        if (at + 12 + qsizetype(length) > png.size())
            return {};
        chunks.append({png.mid(at + 4, 4), png.mid(at + 8, length)});
        at += 12 + qsizetype(length);
    }
    return chunks;
}

QByteArray frameControl(quint32 sequence, QSize size, int delayMs)
{
    // The delay is a fraction of a second over 1000, so 100 means 0.1 s; the clamp keeps it within
    // 16 bits.
    QByteArray data = bigEndian32(sequence) + bigEndian32(quint32(size.width())) + bigEndian32(quint32(size.height()))
                      + bigEndian32(0) + bigEndian32(0) + bigEndian16(quint16(std::clamp(delayMs, 0, 65535)))
                      + bigEndian16(1000);
    data += char(0); // dispose: none
    data += char(0); // blend: source
    return data;
}

} // namespace

QByteArray encodePngLevel6(const QImage &image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt maps quality q to zlib level (100 − q) × 9 / 91: 33 gives level 6.
    writer.setQuality(33);
    if (!writer.write(image))
        return {};
    return png;
}

QByteArray encodeAnimatedPng(const QList<AnimationFrame> &frames)
{
    if (frames.isEmpty())
        return {};
    if (frames.size() == 1)
        return encodePngLevel6(frames.first().image);
    // All frames are encoded before anything is written, so a failure gives no partial file.
    QList<QList<Chunk>> encoded;
    for (const AnimationFrame &frame : frames) {
        // One pixel format for all frames, so every frame shares the first one's header.
        QList<Chunk> chunks = chunksOf(encodePngLevel6(frame.image.convertToFormat(QImage::Format_ARGB32)));
        if (chunks.isEmpty())
            return {};
        encoded.append(chunks);
    }

    QByteArray png(pngSignature, signatureLength);
    quint32 sequence = 0;
    for (const Chunk &chunk : encoded.first()) {
        if (chunk.type == "IHDR") {
            appendChunk(png, chunk.type, chunk.data);
            // The frame count must precede the image data; 0 plays means endless repetition.
            appendChunk(png, "acTL", bigEndian32(quint32(frames.size())) + bigEndian32(0));
        }
    }
    for (int i = 0; i < encoded.size(); ++i) {
        // Control and fdAT chunks share one running number without gaps: two frames with one data
        // chunk each give fcTL 0, IDAT, fcTL 1, fdAT 2.
        appendChunk(png, "fcTL", frameControl(sequence++, frames[i].image.size(), frames[i].delayMs));
        for (const Chunk &chunk : encoded[i]) {
            if (chunk.type != "IDAT")
                continue;
            // The first frame stays in plain IDAT chunks, so decoders that do not know animation
            // show it as a still picture.
            if (i == 0)
                appendChunk(png, "IDAT", chunk.data);
            else
                appendChunk(png, "fdAT", bigEndian32(sequence++) + chunk.data);
        }
    }
    appendChunk(png, "IEND", {});
    return png;
}
