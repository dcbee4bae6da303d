#pragma once

#include "forms/popup_layer.h"
#include "image_print/image_print_views.h"
#include "image_print/picked_image.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class EditableCropPreview;
class QAbstractButton;
class QPushButton;
class SplitIntStepperField;

// The crop-and-split dialog for one picture of the image list: crop by dragging a frame's handles, or split
// into a grid by numbers of lines. Confirming stores the result as new files and hands it on; nothing comes
// back for an untouched crop or a picture that cannot be read.
class ImageCropSplitDialog : public QWidget {
    Q_OBJECT
public:
    using Cropped = std::function<void(const PickedImageRef &picture)>;
    using Split = std::function<void(const QList<PickedImageRef> &tiles)>;

    // Opens the dialog over the window of `anyWidget`; returns at once.
    static ImageCropSplitDialog *open(QWidget *anyWidget, const PickedImageRef &ref, Cropped cropped, Split split);

    QAbstractButton *cropChip() const { return _cropChip; }
    QAbstractButton *segmentChip() const { return _segmentChip; }
    SplitIntStepperField *horizontalLines() const { return _horizontal; }
    SplitIntStepperField *verticalLines() const { return _vertical; }
    QPushButton *confirmButton() const { return _confirm; }
    QAbstractButton *closeButton() const { return _close; }
    EditableCropPreview *preview() const { return _preview; }
    PopupLayer *layer() const { return _layer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ImageCropSplitDialog(const PickedImageRef &ref, Cropped cropped, Split split);
    void _sync();
    void _confirmPressed();

    PickedImageRef _ref;
    Cropped _cropped;
    Split _split;
    PictureCache _pictures;
    bool _cropMode = true;
    int _hLines = 0;
    int _vLines = 0;
    bool _working = false;
    QPointer<PopupLayer> _layer;
    QAbstractButton *_cropChip;
    QAbstractButton *_segmentChip;
    QWidget *_lineFields;
    SplitIntStepperField *_horizontal;
    SplitIntStepperField *_vertical;
    QPushButton *_confirm;
    QAbstractButton *_close;
    EditableCropPreview *_preview;
};
