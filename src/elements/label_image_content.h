#pragma once

#include "elements/label_image_filter_presets.h"
#include "elements/label_picture_store.h"

#include <QRectF>
#include <QString>

#include <optional>

class QPainter;

// Draws the picture a path names (data address, web address or file, the path used as given) into box,
// decoded for the size the box has on the painter's device. An empty path gives a light grey box; a picture
// that cannot be loaded gives the grey box with a broken-picture mark; a picture still loading draws nothing
// (LabelPictureStore::pictureSettled tells when to repaint). The matrix, when given, colours everything drawn.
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

// While one lives, pictures painted on this thread are not drawn: where each is drawn is recorded instead (its
// box on the painter's device and its fit, by the path as given), so that a capture can have every picture
// decoded at the size its bands draw it before it draws them.
class LabelPictureDrawsRecorded {
public:
    LabelPictureDrawsRecorded();
    ~LabelPictureDrawsRecorded();
    LabelPictureDrawsRecorded(const LabelPictureDrawsRecorded &) = delete;
    LabelPictureDrawsRecorded &operator=(const LabelPictureDrawsRecorded &) = delete;

    const LabelCapturePictureDraws &draws() const { return _draws; }
    void record(const QString &path, const LabelPictureDrawn &drawn);

private:
    LabelCapturePictureDraws _draws;
    LabelPictureDrawsRecorded *_outer;
};

// No picture is being downloaded, decoded or scaled on a worker thread, and no element is being drawn on one for a
// view (ElementPaintOptions::costlyDrawnLater).
bool labelPicturesSettled();
