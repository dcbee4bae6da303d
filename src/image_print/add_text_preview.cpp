#include "image_print/add_text_preview.h"

#include "image_print/image_print_paper.h"
#include "print/pdf_document_writer.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr double previewMargin = 12;

// Where a block lies along a side: at the start, in the middle or at the end.
double placedIn(int align, double side, double block)
{
    return align == 0 ? 0 : align == 1 ? (side - block) / 2 : side - block;
}

} // namespace

AddTextPreview::AddTextPreview(PictureCache &cache, const PickedImageRef &ref, QWidget *parent)
    : QWidget(parent), _cache(cache), _ref(ref), _pixels(imageFilePixelSize(ref.filePath))
{
    setObjectName(QStringLiteral("imagePrintAddTextPreview"));
}

void AddTextPreview::setCaption(const ImageCaption &caption)
{
    _caption = caption;
    update();
}

QRectF AddTextPreview::pictureBox() const
{
    if (!_pixels || _pixels->width() <= 0 || _pixels->height() <= 0)
        return rect();
    return fitPictureCentred(*_pixels, rect());
}

void AddTextPreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = pictureBox();
    painter.setClipRect(box);
    paintPictureInside(painter, _cache.picture(_ref.filePath), box);
    if (_caption.text.isEmpty())
        return;
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(captionFont(std::clamp(_caption.fontSize, 8.0, 72.0)));
    document.setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    document.setPlainText(_caption.text);
    document.setTextWidth(std::max(1.0, box.width() - 2 * previewMargin));
    // The block is as wide as its longest line, so the alignment moves it within the picture.
    const double lineWidth = document.idealWidth();
    const QSizeF block(lineWidth + 2 * previewMargin, document.size().height() + 2 * previewMargin);
    const QPointF at(box.left() + placedIn(_caption.horizontalAlign, box.width(), block.width())
                         + _caption.horizontalOffset * box.width() / 100 + previewMargin,
                     box.top() + placedIn(_caption.verticalAlign, box.height(), block.height())
                         + _caption.verticalOffset * box.height() / 100 + previewMargin);
    // The lines are centred within the laid-out width; the block starts where its longest line does.
    painter.translate(at - QPointF((document.textWidth() - lineWidth) / 2, 0));
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, QColor(0xFF1E1D1D));
    document.documentLayout()->draw(&painter, context);
}
