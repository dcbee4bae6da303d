#include "print/picture_pdf_writer.h"

#include "print/label_export_error.h"

#include <QImage>
#include <QList>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

QByteArray number(double value)
{
    return QByteArray::number(value, 'f', 9);
}

// Page sizes to a millionth of a point, far finer than the hundredth of a millimetre (0.028 pt) a label
// needs, without trailing zeros.
QByteArray pagePoints(double value)
{
    QByteArray text = QByteArray::number(value, 'f', 6);
    while (text.endsWith('0'))
        text.chop(1);
    if (text.endsWith('.'))
        text.chop(1);
    return text;
}

bool isColoured(QRgb pixel)
{
    return qRed(pixel) != qGreen(pixel) || qGreen(pixel) != qBlue(pixel);
}

QByteArray imageDictionary(int width, int height, const char *colourSpace, qsizetype length, int softMask)
{
    QByteArray dictionary = "<< /Type /XObject /Subtype /Image /Width " + QByteArray::number(width) + " /Height "
                            + QByteArray::number(height) + " /ColorSpace /" + colourSpace
                            + " /BitsPerComponent 8 /Filter /FlateDecode";
    if (softMask)
        dictionary += " /SMask " + QByteArray::number(softMask) + " 0 R";
    return dictionary + " /Length " + QByteArray::number(length) + " >>";
}

// Labels are flat colours and text, which the fastest level compresses nearly as well as the default one
// at a fraction of the time.
std::unique_ptr<ParallelZlibStream> newStream()
{
    return std::make_unique<ParallelZlibStream>(Z_BEST_SPEED, "pdf");
}

} // namespace

PicturePdfWriter::PicturePdfWriter(int width, int height)
    : _width(width), _height(height), _straightRow(std::max(width, 0)), _colour(newStream()), _alpha(newStream())
{
}

PicturePdfWriter::~PicturePdfWriter() = default;

void PicturePdfWriter::addRows(const QImage &rows)
{
    if (rows.format() != QImage::Format_ARGB32_Premultiplied || rows.width() != _width
        || _rowsAdded + rows.height() > _height)
        throw LabelExportError("pdf");
    QByteArray alphaRow(_width, Qt::Uninitialized);
    for (int y = 0; y < rows.height(); ++y) {
        const auto *premultiplied = reinterpret_cast<const QRgb *>(rows.constScanLine(y));
        std::transform(premultiplied, premultiplied + _width, _straightRow.begin(),
                       [](QRgb pixel) { return qUnpremultiply(pixel); });
        const QRgb *pixels = _straightRow.data();
        if (!_coloured && std::any_of(pixels, pixels + _width, isColoured))
            becomeColoured();
        const int channels = _coloured ? 3 : 1;
        _rowBuffer.resize(qsizetype(_width) * channels);
        auto *out = reinterpret_cast<uchar *>(_rowBuffer.data());
        auto *alpha = reinterpret_cast<uchar *>(alphaRow.data());
        for (int x = 0; x < _width; ++x) {
            const QRgb pixel = pixels[x];
            if (_coloured) {
                *out++ = uchar(qRed(pixel));
                *out++ = uchar(qGreen(pixel));
                *out++ = uchar(qBlue(pixel));
            } else {
                *out++ = uchar(qRed(pixel));
            }
            alpha[x] = uchar(qAlpha(pixel));
            _opaque = _opaque && qAlpha(pixel) == 255;
        }
        _colour->add(_rowBuffer.constData(), _rowBuffer.size());
        _alpha->add(alphaRow.constData(), _width);
        ++_rowsAdded;
    }
}

// The rows so far were written as one grey channel: they are inflated and written again as three.
void PicturePdfWriter::becomeColoured()
{
    const QByteArray grey = _colour->finish();
    auto coloured = newStream();
    z_stream unzip{};
    if (inflateInit(&unzip) != Z_OK)
        throw LabelExportError("pdf");
    unzip.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(grey.constData()));
    unzip.avail_in = uInt(grey.size());
    QByteArray chunk(64 * 1024, Qt::Uninitialized);
    QByteArray triple(chunk.size() * 3, Qt::Uninitialized);
    int result = Z_OK;
    while (result == Z_OK) {
        unzip.next_out = reinterpret_cast<Bytef *>(chunk.data());
        unzip.avail_out = uInt(chunk.size());
        result = inflate(&unzip, Z_NO_FLUSH);
        const qsizetype produced = chunk.size() - qsizetype(unzip.avail_out);
        for (qsizetype i = 0; i < produced; ++i)
            triple[3 * i] = triple[3 * i + 1] = triple[3 * i + 2] = chunk[i];
        coloured->add(triple.constData(), produced * 3);
    }
    inflateEnd(&unzip);
    if (result != Z_STREAM_END)
        throw LabelExportError("pdf");
    _colour = std::move(coloured);
    _coloured = true;
}

PdfPicture PicturePdfWriter::finishPicture()
{
    if (_rowsAdded != _height)
        throw LabelExportError("pdf");
    PdfPicture picture;
    picture.width = _width;
    picture.height = _height;
    picture.coloured = _coloured;
    picture.opaque = _opaque;
    picture.colour = _colour->finish();
    if (!_opaque)
        picture.alpha = _alpha->finish();
    return picture;
}

QByteArray PicturePdfWriter::finish(const PdfPageFormat &page, const QRectF &pictureBox)
{
    const QTransform toBox = QTransform::fromScale(pictureBox.width() / _width, pictureBox.height() / _height)
                             * QTransform::fromTranslate(pictureBox.left(), pictureBox.top());
    return writePicturePdf(finishPicture(), page, toBox, 1);
}

QByteArray writePicturePdf(const PdfPicture &picture, const PdfPageFormat &page, const QTransform &pictureToPage,
                           int pageCount)
{
    if (!(std::isfinite(page.width) && std::isfinite(page.height) && page.width > 0 && page.height > 0)
        || pageCount < 1 || picture.width < 1 || picture.height < 1)
        throw LabelExportError("pdf");
    // PDF user space starts at the page's bottom-left corner; the page is flipped, then the picture scaled
    // and placed, in the very steps Qt's engine writes, so that PDF renderers sample it the same way.
    const QTransform &m = pictureToPage;
    const QByteArray content = "1 0 0 -1 0 " + number(page.height) + " cm q " + number(m.m11()) + " "
                               + number(m.m12()) + " " + number(m.m21()) + " " + number(m.m22()) + " "
                               + number(m.dx()) + " " + number(m.dy()) + " cm " + QByteArray::number(picture.width)
                               + " 0 0 -" + QByteArray::number(picture.height) + " 0 "
                               + QByteArray::number(picture.height) + " cm /Im0 Do Q\n";
    // Objects: 1 catalogue, 2 page tree, 3 information, 4 the pages' drawing, 5 picture, 6 its soft mask
    // when it has one, then the pages.
    const int softMask = picture.opaque ? 0 : 6;
    const int firstPage = softMask ? 7 : 6;
    QByteArray kids;
    kids.reserve(qsizetype(pageCount) * 10);
    for (int i = 0; i < pageCount; ++i)
        kids += QByteArray::number(firstPage + i) + " 0 R ";
    const QByteArray pageObject = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pagePoints(page.width) + " "
                                  + pagePoints(page.height)
                                  + "] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>";

    QByteArray pdf;
    pdf.reserve(picture.colour.size() + picture.alpha.size() + qsizetype(pageCount) * (pageObject.size() + 40)
                + kids.size() + 1024);
    QList<qsizetype> offsets;
    const auto object = [&](const QByteArray &dictionary, const QByteArray *stream = nullptr) {
        offsets.append(pdf.size());
        pdf += QByteArray::number(offsets.size()) + " 0 obj\n" + dictionary;
        if (stream)
            pdf += "\nstream\n" + *stream + "\nendstream";
        pdf += "\nendobj\n";
    };
    pdf += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    object("<< /Type /Catalog /Pages 2 0 R >>");
    object("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pageCount) + " >>");
    object("<< /Creator (Qembra) /Producer (Qembra) >>");
    object("<< /Length " + QByteArray::number(content.size()) + " >>", &content);
    object(imageDictionary(picture.width, picture.height, picture.coloured ? "DeviceRGB" : "DeviceGray",
                           picture.colour.size(), softMask),
           &picture.colour);
    if (softMask)
        object(imageDictionary(picture.width, picture.height, "DeviceGray", picture.alpha.size(), 0), &picture.alpha);
    for (int i = 0; i < pageCount; ++i)
        object(pageObject);

    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : std::as_const(offsets))
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(offsets.size() + 1)
           + " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}
