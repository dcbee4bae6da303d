#pragma once

#include "elements/label_image_filter_presets.h"
#include "elements/label_picture_store.h"

#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// How a picture fills its box: Cover scales it until it fills the box and cuts off the overflow (image
// elements, preset tiles); Contain scales it until it just fits, centred (label backgrounds).
enum class LabelImageFit { Cover, Contain };

// Draws the picture a path names (data address, web address or file, the path used as given) into box.
// An empty path gives a light grey box; a picture that cannot be loaded gives the grey box with a
// broken-picture mark; a picture still loading draws nothing (LabelPictureStore::pictureSettled tells
// when to repaint). The matrix, when given, colours everything drawn.
void paintLabelImageContent(QPainter &painter, const QRectF &box, LabelImageFit fit, const QString &path,
                            const std::optional<ColorMatrix> &matrix = std::nullopt);

// While one lives, pictures painted on this thread that are not decoded or scaled for the paint's size yet
// are made on worker threads: the paint draws the loading state (nothing, or the picture at the sharpness
// last made) and LabelPictureStore::pictureSettled tells when to repaint. Views on screen paint under one, so
// that a big picture never stalls the window; an export or a print paints without, and each picture is made
// before its paint returns.
class LabelPicturesDrawnWhenReady {
public:
    LabelPicturesDrawnWhenReady();
    ~LabelPicturesDrawnWhenReady();
    LabelPicturesDrawnWhenReady(const LabelPicturesDrawnWhenReady &) = delete;
    LabelPicturesDrawnWhenReady &operator=(const LabelPicturesDrawnWhenReady &) = delete;
};

// While one lives, pictures painted on this thread are those a capture settled for itself, and the picture store
// is not asked: the capture draws on any thread, and a picture it lacks is drawn broken.
class LabelPicturesSettledForCapture {
public:
    explicit LabelPicturesSettledForCapture(const LabelCapturePictures &pictures);
    ~LabelPicturesSettledForCapture();
    LabelPicturesSettledForCapture(const LabelPicturesSettledForCapture &) = delete;
    LabelPicturesSettledForCapture &operator=(const LabelPicturesSettledForCapture &) = delete;

private:
    const LabelCapturePictures *_outer;
};

// No picture is being downloaded, decoded or scaled on a worker thread, and no element is being drawn on one for a
// view (ElementPaintOptions::costlyDrawnLater).
bool labelPicturesSettled();
