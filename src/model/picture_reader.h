#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>

#include <optional>

// Why a picture could not be read.
enum class PictureReadFault {
    None,
    // Nothing is at the path.
    NoFile,
    // The path names a folder, a device or a pipe.
    NotAFile,
    // The file is there but cannot be opened.
    CannotOpen,
    // No decoder knows what it holds.
    NotAPicture,
    // An SVG document (unpacked) larger than a picture may be.
    DocumentTooLarge,
    // Its header tells no size a decoder takes: the picture is damaged, or past every decoder's own limits.
    NoSize,
    // Its size is past what the decoder may take.
    PastDecodeLimit,
    // A decoder knows it and its size, but cannot read it: the picture is damaged (malformed, cut short).
    Damaged,
};

// The one way the program reads a picture, from a file or from bytes. It reads only a regular file: opening a
// FIFO or a device can wait for ever. An SVG draws itself alone: before it is parsed its references to anything
// outside it are taken out (an <image> stays only when it embeds a raster picture), so that reading a picture
// never opens another file; a compressed SVG is unpacked first, within the picture limits. Decoding is held to
// those limits too, judged by the picture's own size, whatever size it is read at. Reading an SVG's size takes
// parsing the whole document: ask isSvg() first where that may not take long (the window's thread).
class PictureReader {
public:
    // From the file at filePath, or from bytes when filePath is empty.
    PictureReader(const QString &filePath, const QByteArray &bytes);
    PictureReader(const PictureReader &) = delete;
    PictureReader &operator=(const PictureReader &) = delete;

    // Something was opened that may hold a picture.
    bool readable() const { return _reader.device() != nullptr; }
    // The content is a picture a decoder knows, as its first bytes tell.
    bool canRead() const { return readable() && !_format.isEmpty(); }
    // The content is an SVG document, plain or compressed.
    bool isSvg() const { return _svg; }
    // What the picture takes once decoded at its own size, as its header (an SVG: its document) tells; 0 when it
    // does not say. A real number: two sides of up to 2^31 make more bytes than a 64-bit integer holds.
    double decodedBytesAhead();
    // The picture's own size as it is shown (turned as its file says), or an invalid size when its header does
    // not tell.
    QSize size();
    // The picture, or a null picture when it cannot be read within the limits. With a size (as shown) smaller
    // than its own, it is read at that size: a large picture is then scaled as it is decoded, and never takes
    // its whole memory.
    QImage read(QSize size = {});
    // Why the picture cannot be read, as far as opening it and the first bytes of its header tell (an SVG's
    // document is not parsed for it, and a size not found there is left to the read): None when they tell nothing
    // against it.
    PictureReadFault faultAhead();
    // Why read() gave a null picture; None when it gave one or was not called.
    PictureReadFault fault() const { return _fault; }

private:
    // Puts the SVG without its outside references in the buffer; false when that cannot be done.
    bool prepareSvg();

    QFile _file;
    QBuffer _buffer;
    QImageReader _reader;
    // The format its first bytes tell, empty when no decoder knows them; asked once, before anything is read: a
    // decoder that failed to read a header answers no more.
    QByteArray _format;
    bool _svg = false;
    bool _svgPrepared = false;
    bool _svgRefused = false;
    PictureReadFault _openFault = PictureReadFault::None;
    PictureReadFault _svgFault = PictureReadFault::None;
    PictureReadFault _fault = PictureReadFault::None;
};

// The SVG document without what it names outside itself: the document type (with its entities) and processing
// instructions go, and so does every <image> that does not embed a raster picture (one that names a file or an
// address, or embeds another SVG); a kept picture is written anew as a plain data address. None when the text
// is no well-formed XML.
std::optional<QByteArray> svgWithoutOutsideReferences(const QByteArray &svg);
