#pragma once

#include "image_print/image_print_views.h"
#include "image_print/image_text_composition.h"
#include "image_print/picked_image.h"

#include <QWidget>

#include <optional>

// The preview of the add-text dialog: the picture in its own proportions with the caption over it, placed by
// the alignment and moved by the offsets; what leaves the picture is cut off.
class AddTextPreview : public QWidget {
    Q_OBJECT
public:
    AddTextPreview(PictureCache &cache, const PickedImageRef &ref, QWidget *parent = nullptr);
    void setCaption(const ImageCaption &caption);
    // The picture's box at the last layout; the whole area while the picture's size is unknown.
    QRectF pictureBox() const;
    // The picture's size in pixels, read from its file's header when the preview was made; none when it
    // could not be read.
    std::optional<QSize> pixelSize() const { return _pixels; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    PictureCache &_cache;
    PickedImageRef _ref;
    std::optional<QSize> _pixels;
    ImageCaption _caption;
};
