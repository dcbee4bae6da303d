#include "print/picture_pdf_writer.h"

#include "print/label_export_error.h"
#include "print/points_text.h"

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

} // namespace

PicturePdfWriter::PicturePdfWriter(int width, int height, PictureDeflate deflate)
    : _width(width), _height(height), _deflate(deflate), _straightRow(std::max(width, 0)), _colour(_newStream())
{
}

std::unique_ptr<ParallelZlibStream> PicturePdfWriter::_newStream() const
{
    // Level 6 is what zlib's default stands for.
    return std::make_unique<ParallelZlibStream>(_deflate == PictureDeflate::photograph ? 6 : Z_BEST_SPEED, "pdf");
}

PicturePdfWriter::~PicturePdfWriter() = default;

void PicturePdfWriter::addRows(const QImage &rows)
{
    const QImage::Format format = rows.format();
    if ((format != QImage::Format_RGB888 && format != QImage::Format_RGB32
         && format != QImage::Format_ARGB32_Premultiplied)
        || rows.width() != _width || _rowsAdded + rows.height() > _height)
        throw LabelExportError("pdf");
    for (int y = 0; y < rows.height(); ++y) {
        if (format == QImage::Format_RGB888)
            addRgbRow(rows.constScanLine(y));
        else if (format == QImage::Format_RGB32)
            addOpaqueRow(reinterpret_cast<const QRgb *>(rows.constScanLine(y)));
        else
            addPremultipliedRow(reinterpret_cast<const QRgb *>(rows.constScanLine(y)));
        ++_rowsAdded;
    }
}

// Opaque rows of 32 bits a pixel, packed into the channels a row at a time (the rows of a page need no copy of the
// page in another format).
void PicturePdfWriter::addOpaqueRow(const QRgb *pixels)
{
    if (!_coloured && std::any_of(pixels, pixels + _width, isColoured))
        becomeColoured();
    _rowBuffer.resize(qsizetype(_width) * (_coloured ? 3 : 1));
    auto *out = reinterpret_cast<uchar *>(_rowBuffer.data());
    for (int x = 0; x < _width; ++x) {
        *out++ = uchar(qRed(pixels[x]));
        if (_coloured) {
            *out++ = uchar(qGreen(pixels[x]));
            *out++ = uchar(qBlue(pixels[x]));
        }
    }
    _colour->add(_rowBuffer.constData(), _rowBuffer.size());
    addAlphaRow(nullptr);
}

void PicturePdfWriter::addPremultipliedRow(const QRgb *premultiplied)
{
    // Where nothing is drawn the colour is the paper's: a reader that smooths the picture while scaling it mixes
    // the colour of transparent pixels into the edges of what is drawn, and black there prints grey hairlines.
    std::transform(premultiplied, premultiplied + _width, _straightRow.begin(),
                   [](QRgb pixel) { return qAlpha(pixel) == 0 ? qRgba(255, 255, 255, 0) : qUnpremultiply(pixel); });
    const QRgb *pixels = _straightRow.data();
    if (!_coloured && std::any_of(pixels, pixels + _width, isColoured))
        becomeColoured();
    const int channels = _coloured ? 3 : 1;
    _rowBuffer.resize(qsizetype(_width) * channels);
    _alphaRow.resize(_width);
    auto *out = reinterpret_cast<uchar *>(_rowBuffer.data());
    auto *alpha = reinterpret_cast<uchar *>(_alphaRow.data());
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
    }
    _colour->add(_rowBuffer.constData(), _rowBuffer.size());
    addAlphaRow(alpha);
}

// Opaque rows already in the channels' own order go to the stream as they are once the picture is coloured.
void PicturePdfWriter::addRgbRow(const uchar *rgb)
{
    const auto grey = [rgb](int x) { return rgb[3 * x] == rgb[3 * x + 1] && rgb[3 * x + 1] == rgb[3 * x + 2]; };
    if (!_coloured) {
        int x = 0;
        while (x < _width && grey(x))
            ++x;
        if (x < _width)
            becomeColoured();
    }
    if (_coloured) {
        _colour->add(reinterpret_cast<const char *>(rgb), qsizetype(_width) * 3);
    } else {
        _rowBuffer.resize(_width);
        for (int x = 0; x < _width; ++x)
            _rowBuffer[x] = char(rgb[3 * x]);
        _colour->add(_rowBuffer.constData(), _width);
    }
    addAlphaRow(nullptr);
}

// The alpha is deflated only from the first row that is not wholly opaque on, after as many opaque rows as
// came before it: most pictures have none, and their soft mask is left out.
void PicturePdfWriter::addAlphaRow(const uchar *alpha)
{
    if (!_alpha) {
        if (!alpha || std::all_of(alpha, alpha + _width, [](uchar value) { return value == 255; }))
            return;
        _alpha = _newStream();
        const QByteArray opaqueRows(qsizetype(_width) * 64, char(255));
        for (qsizetype left = qsizetype(_width) * _rowsAdded; left > 0; left -= opaqueRows.size())
            _alpha->add(opaqueRows.constData(), std::min(left, opaqueRows.size()));
    }
    if (alpha) {
        _alpha->add(reinterpret_cast<const char *>(alpha), _width);
    } else {
        _alphaRow.fill(char(255), _width);
        _alpha->add(_alphaRow.constData(), _width);
    }
}

// The rows so far were written as one grey channel: they are inflated and written again as three.
void PicturePdfWriter::becomeColoured()
{
    const QByteArray grey = _colour->finish();
    auto coloured = _newStream();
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

void PicturePdfWriter::prepare()
{
    _colour->prepare(qsizetype(_width) * _height);
}

PdfPicture PicturePdfWriter::finishPicture()
{
    if (_rowsAdded != _height)
        throw LabelExportError("pdf");
    PdfPicture picture;
    picture.width = _width;
    picture.height = _height;
    picture.coloured = _coloured;
    picture.opaque = !_alpha;
    picture.colour = _colour->finish();
    if (_alpha)
        picture.alpha = _alpha->finish();
    return picture;
}

QByteArray PicturePdfWriter::finish(const PdfPageFormat &page, const QRectF &pictureBox)
{
    const QTransform toBox = QTransform::fromScale(pictureBox.width() / _width, pictureBox.height() / _height)
                             * QTransform::fromTranslate(pictureBox.left(), pictureBox.top());
    return writePicturePdf(finishPicture(), page, toBox, 1);
}

PdfPicture pdfPictureOf(const QImage &picture)
{
    // An opaque picture's rows go to the writer without a conversion of their pixels.
    const QImage rows = picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                          : QImage::Format_RGB888);
    PicturePdfWriter writer(rows.width(), rows.height());
    writer.addRows(rows);
    return writer.finishPicture();
}

QByteArray writePicturePdf(const PdfPicture &picture, const PdfPageFormat &page, const QTransform &pictureToPage,
                           int pageCount)
{
    if (pageCount < 1)
        throw LabelExportError("pdf");
    PicturePdfDocument document;
    const int handle = document.addPicture(picture);
    for (int i = 0; i < pageCount; ++i)
        document.addPage(page, pictureToPage, handle);
    return document.finish();
}

// Objects 1 and 2, the catalogue and the page tree, are written last, when every page is known.
PicturePdfDocument::PicturePdfDocument() : _offsets(2, 0)
{
    _pdf += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

int PicturePdfDocument::_object(const QByteArray &dictionary, const QByteArray *stream)
{
    _offsets.append(_pdf.size());
    const int number = int(_offsets.size());
    _pdf += QByteArray::number(number) + " 0 obj\n" + dictionary;
    if (stream)
        _pdf += "\nstream\n" + *stream + "\nendstream";
    _pdf += "\nendobj\n";
    return number;
}

int PicturePdfDocument::addPicture(const PdfPicture &picture)
{
    if (picture.width < 1 || picture.height < 1)
        throw LabelExportError("pdf");
    // The picture comes first and its soft mask, when it has one, right after it.
    const int softMask = picture.opaque ? 0 : int(_offsets.size()) + 2;
    const int image =
        _object(imageDictionary(picture.width, picture.height, picture.coloured ? "DeviceRGB" : "DeviceGray",
                                picture.colour.size(), softMask),
                &picture.colour);
    if (softMask)
        _object(imageDictionary(picture.width, picture.height, "DeviceGray", picture.alpha.size(), 0), &picture.alpha);
    _pictureSizes.append(QSize(picture.width, picture.height));
    _pictureObjects.append(image);
    return int(_pictureObjects.size()) - 1;
}

void PicturePdfDocument::addPage(const PdfPageFormat &page, const QTransform &pictureToPage, int pictureHandle)
{
    if (!(std::isfinite(page.width) && std::isfinite(page.height) && page.width > 0 && page.height > 0)
        || pictureHandle < 0 || pictureHandle >= _pictureObjects.size())
        throw LabelExportError("pdf");
    const QSize size = _pictureSizes.at(pictureHandle);
    // PDF user space starts at the page's bottom-left corner; the page is flipped, then the picture scaled
    // and placed, in the very steps Qt's engine writes, so that PDF renderers sample it the same way.
    const QTransform &m = pictureToPage;
    const QByteArray content = "1 0 0 -1 0 " + number(page.height) + " cm q " + number(m.m11()) + " " + number(m.m12())
                               + " " + number(m.m21()) + " " + number(m.m22()) + " " + number(m.dx()) + " "
                               + number(m.dy()) + " cm " + QByteArray::number(size.width()) + " 0 0 -"
                               + QByteArray::number(size.height()) + " 0 " + QByteArray::number(size.height())
                               + " cm /Im0 Do Q\n";
    if (!_lastContentObject || content != _lastContent) {
        _lastContent = content;
        _lastContentObject = _object("<< /Length " + QByteArray::number(content.size()) + " >>", &content);
    }
    // Page sizes to a millionth of a point, far finer than the hundredth of a millimetre (0.028 pt) a label needs.
    _pageObjects.append(_object("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + pointsText(page.width, 6) + " "
                                + pointsText(page.height, 6) + "] /Resources << /XObject << /Im0 "
                                + QByteArray::number(_pictureObjects.at(pictureHandle)) + " 0 R >> >> /Contents "
                                + QByteArray::number(_lastContentObject) + " 0 R >>"));
}

void PicturePdfDocument::addPage(const PdfPageFormat &page, const QRectF &pictureBox, const PdfPicture &picture)
{
    const QTransform toBox =
        QTransform::fromScale(pictureBox.width() / picture.width, pictureBox.height() / picture.height)
        * QTransform::fromTranslate(pictureBox.left(), pictureBox.top());
    // These pages come in whole points, as from Qt's writer, so that both roads of a document give the same page.
    PdfPageFormat wholePoints = page;
    wholePoints.width = std::round(page.width);
    wholePoints.height = std::round(page.height);
    addPage(wholePoints, toBox, addPicture(picture));
}

QByteArray PicturePdfDocument::finish()
{
    QByteArray kids;
    for (const int page : std::as_const(_pageObjects))
        kids += QByteArray::number(page) + " 0 R ";
    const auto placed = [this](int number, const QByteArray &dictionary) {
        _offsets[number - 1] = _pdf.size();
        _pdf += QByteArray::number(number) + " 0 obj\n" + dictionary + "\nendobj\n";
    };
    placed(1, "<< /Type /Catalog /Pages 2 0 R >>");
    placed(2,
           "<< /Type /Pages /Kids [" + kids.trimmed() + "] /Count " + QByteArray::number(_pageObjects.size()) + " >>");
    const int info = _object("<< /Creator (Qembra) /Producer (Qembra) >>");

    const qsizetype xref = _pdf.size();
    _pdf += "xref\n0 " + QByteArray::number(_offsets.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : std::as_const(_offsets))
        _pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    _pdf += "trailer\n<< /Size " + QByteArray::number(_offsets.size() + 1) + " /Root 1 0 R /Info "
            + QByteArray::number(info) + " 0 R >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return std::move(_pdf);
}
