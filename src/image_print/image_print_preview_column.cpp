/*
 * Builds an upload card above a footer of thumbnails and turns clicks and drags on them into calls
 * on the given handlers. The constructor creates the widgets once; showState() then swaps the
 * stack's page, the texts, the visibility and the border. The column stores neither the list nor
 * the hover state: drags are reported through dropHover, and the highlight is drawn from the flag
 * showState() is given. showThumbs() can run on its own once the footer's height is known, because
 * the thumbnail size is taken from the scroll viewport.
 */
#include "image_print/image_print_preview_column.h"

#include "image_print/image_print_icons.h"
#include "image_print/image_print_list.h"
#include "image_print/image_print_look.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr int footerHeight = 158;

} // namespace

// pick, dropHover and drop are called without a test for an empty function, which would throw, so
// all three must be set. The thumb callbacks may be left empty, as the strip tests each one before
// calling it.
ImagePrintPreviewColumn::ImagePrintPreviewColumn(ScaledPictureCache &pictures, Handlers handlers, QWidget *parent)
    : QWidget(parent), _handlers(std::move(handlers))
{
    setObjectName(QStringLiteral("imagePrintDropRegion"));
    // Drops are taken by the column itself, so files can be let go over the footer as well as over
    // the upload card.
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(imagePrintCard(_buildUploadCard(pictures)), 1);
    column->addWidget(imagePrintCard(_buildFooter(pictures)));
}

QWidget *ImagePrintPreviewColumn::_buildUploadCard(ScaledPictureCache &pictures)
{
    _uploadCard = new QWidget;
    _uploadCard->setObjectName(QStringLiteral("imagePrintUploadCard"));
    auto *cardColumn = new QVBoxLayout(_uploadCard);
    cardColumn->setContentsMargins(16, 14, 16, 16);
    cardColumn->setSpacing(10);
    auto *cardTitle = new QLabel(trKey(QStringLiteral("image_print_upload_card_title")));
    cardTitle->setStyleSheet(QStringLiteral("color: #1E1D1D; font-size: 16px; font-weight: 600;"));
    cardColumn->addWidget(cardTitle);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("imagePrintUploadArea"));
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("#imagePrintUploadArea { background: #F0F2F5; border-radius: 10px; }"));
    area->setCursor(Qt::PointingHandCursor);
    // The area is a plain QWidget without a click signal, so its mouse releases are caught in
    // eventFilter().
    area->installEventFilter(this);
    _previewStack = new QStackedLayout(area);
    _preview = new TightCropDashPreview(pictures);
    // Mouse events pass by the preview to the area beneath it, whose filter opens the picker.
    _preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The first widget added becomes the current page, so the hint shows until showState()
    // chooses.
    _previewStack->addWidget(_buildEmptyHint());
    _previewStack->addWidget(_preview);
    cardColumn->addWidget(area, 1);
    return _uploadCard;
}

QWidget *ImagePrintPreviewColumn::_buildEmptyHint()
{
    _emptyHint = new QWidget;
    auto *hint = new QVBoxLayout(_emptyHint);
    hint->setContentsMargins(8, 0, 8, 0);
    hint->addStretch(1);
    auto *dragImage = new QLabel;
    dragImage->setPixmap(imagePrintPixmap(ImagePrintIcon::DragImage, QColor(brand::textSecondary), 44));
    dragImage->setAlignment(Qt::AlignCenter);
    auto *dragHint = new QLabel(trKey(QStringLiteral("image_print_upload_drag_hint")));
    dragHint->setAlignment(Qt::AlignCenter);
    dragHint->setStyleSheet(QStringLiteral("color: #1E1D1D; font-size: 14px;"));
    auto *subHint = new QLabel(trKey(QStringLiteral("image_print_upload_subhint")));
    subHint->setAlignment(Qt::AlignCenter);
    subHint->setStyleSheet(QStringLiteral("color: #999999; font-size: 12px;"));
    for (QLabel *label : {dragImage, dragHint, subHint}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        hint->addWidget(label);
    }
    hint->addStretch(1);
    return _emptyHint;
}

QWidget *ImagePrintPreviewColumn::_buildFooter(ScaledPictureCache &pictures)
{
    _footer = new QWidget;
    _footer->setObjectName(QStringLiteral("imagePrintFooter"));
    _footer->setFixedHeight(footerHeight);
    auto *footerColumn = new QVBoxLayout(_footer);
    footerColumn->setContentsMargins(12, 10, 12, 6);
    footerColumn->setSpacing(7);
    _pageStatus = new QLabel;
    _pageStatus->setStyleSheet(QStringLiteral("color: #4B5563; font-size: 12px;"));
    footerColumn->addWidget(_pageStatus);
    _thumbStrip = new ImageThumbStrip(pictures, _handlers.thumbs);
    _thumbScroll = new QScrollArea;
    _thumbScroll->setWidget(_thumbStrip);
    _thumbScroll->setFrameShape(QFrame::NoFrame);
    _thumbScroll->viewport()->setAutoFillBackground(false);
    // setWidget() turns the background fill on for the strip, so this has to come after it;
    // otherwise the strip would paint its palette's background over the card.
    _thumbStrip->setAutoFillBackground(false);
    _thumbScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A bar that is there for any number of thumbs keeps the viewport's height, and with it the
    // thumbnail size, from changing as pictures are added.
    _thumbScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _thumbScroll->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: 6px; background: transparent; }"
                       "QScrollBar::handle:horizontal { background: #C8CDD3; border-radius: 3px; min-width: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }"));
    footerColumn->addWidget(_thumbScroll, 1);
    return _footer;
}

void ImagePrintPreviewColumn::showState(const ImagePrintList &list, bool dropHovering)
{
    // The border stays 1 pixel wide and merely turns transparent without a hover, so the card's
    // content does not shift when files are carried over it.
    restyleWhenChanged(_uploadCard,
                       QStringLiteral("#imagePrintUploadCard { background: white; border-radius: 8px;"
                                      " border: 1px solid %1; }")
                           .arg(dropHovering ? brand::css(brand::withAlpha(brand::blue, 115)) : "transparent"));
    const PickedSlot *selected = list.selectedSlot();
    _previewStack->setCurrentWidget(list.hasImage() ? static_cast<QWidget *>(_preview) : _emptyHint);
    // The selection may be null; the preview then keeps the slot it had before.
    if (selected)
        _preview->show(*selected);
    _footer->setVisible(list.hasImage());
    // The index counts from 0 and the text from 1: index 2 among 5 pictures gives 3 and 5.
    _pageStatus->setText(trKey(QStringLiteral("image_print_page_status_fmt"),
                               {{"cur", list.effectiveThumbIndex() + 1}, {"total", int(list.slots().size())}}));
    showThumbs(list);
}

void ImagePrintPreviewColumn::showThumbs(const ImagePrintList &list)
{
    // The viewport can be very low before its layout has run, so the strip is given at least 30
    // pixels.
    _thumbStrip->show(list.slots(), list.effectiveThumbIndex(), std::max(30, _thumbScroll->viewport()->height()));
}

bool ImagePrintPreviewColumn::eventFilter(QObject *watched, QEvent *event)
{
    // A click anywhere on the upload area opens the system's picker.
    if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == "imagePrintUploadArea") {
        _handlers.pick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImagePrintPreviewColumn::dragEnterEvent(QDragEnterEvent *event)
{
    // A drag without URLs, such as selected text, is left unaccepted, and Qt then sends no move or
    // drop for it. That is why the other drag methods do not test the data again.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
        _handlers.dropHover(true);
    }
}

void ImagePrintPreviewColumn::dragMoveEvent(QDragMoveEvent *event)
{
    event->acceptProposedAction();
}

void ImagePrintPreviewColumn::dragLeaveEvent(QDragLeaveEvent *)
{
    _handlers.dropHover(false);
}

void ImagePrintPreviewColumn::dropEvent(QDropEvent *event)
{
    event->acceptProposedAction();
    // Qt sends no leave event after a drop, so the hover is ended here, before the files are
    // handed over.
    _handlers.dropHover(false);
    // The list of URLs lives for this call alone, so a handler that needs it later must copy it.
    _handlers.drop(event->mimeData()->urls());
}
