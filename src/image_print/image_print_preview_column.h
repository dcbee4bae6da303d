#pragma once

#include "image_print/image_print_views.h"

#include <QUrl>
#include <QWidget>

#include <functional>

class ImagePrintList;
class QLabel;
class QScrollArea;
class QStackedLayout;

// The right column of the image print screen: the upload card that shows the selected picture (or the hint to
// add one) and takes dropped files, and under it the page status and the thumb strip. It shows what it is given
// and reports what the user does.
class ImagePrintPreviewColumn : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> pick;
        // Files are carried over the column (true) or away from it (false).
        std::function<void(bool)> dropHover;
        std::function<void(const QList<QUrl> &)> drop;
        ImageThumbStrip::Callbacks thumbs;
    };

    ImagePrintPreviewColumn(ScaledPictureCache &pictures, Handlers handlers, QWidget *parent = nullptr);

    void showState(const ImagePrintList &list, bool dropHovering);
    // The strip follows the footer's height, known once its layout ran.
    void showThumbs(const ImagePrintList &list);

    QLabel *pageStatus() const { return _pageStatus; }
    ImageThumbStrip *thumbStrip() const { return _thumbStrip; }
    TightCropDashPreview *preview() const { return _preview; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    QWidget *_buildUploadCard(ScaledPictureCache &pictures);
    QWidget *_buildEmptyHint();
    QWidget *_buildFooter(ScaledPictureCache &pictures);

    Handlers _handlers;
    QWidget *_uploadCard = nullptr;
    QStackedLayout *_previewStack = nullptr;
    QWidget *_emptyHint = nullptr;
    TightCropDashPreview *_preview = nullptr;
    QWidget *_footer = nullptr;
    QLabel *_pageStatus = nullptr;
    QScrollArea *_thumbScroll = nullptr;
    ImageThumbStrip *_thumbStrip = nullptr;
};
