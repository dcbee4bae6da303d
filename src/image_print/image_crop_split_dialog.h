#pragma once

#include "image_print/image_edit_dialog.h"
#include "image_print/image_print_views.h"
#include "image_print/picked_image.h"

#include <functional>

class EditableCropPreview;
class QAbstractButton;
class QHBoxLayout;
class QVBoxLayout;
class SplitIntStepperField;

// The crop-and-split dialog for one picture of the image list: crop by dragging a frame's handles, or split
// into a grid by numbers of lines. Confirming stores the result as new files and hands it on; nothing comes
// back for an untouched crop or a picture that cannot be read.
class ImageCropSplitDialog : public ImageEditDialog {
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
    EditableCropPreview *preview() const { return _preview; }

private:
    ImageCropSplitDialog(const PickedImageRef &ref, Cropped cropped, Split split);
    QVBoxLayout *_buildSettingsColumn();
    QHBoxLayout *_buildModeChips();
    QWidget *_buildLineFields();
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
    QAbstractButton *_cropChip;
    QAbstractButton *_segmentChip;
    QWidget *_lineFields;
    SplitIntStepperField *_horizontal;
    SplitIntStepperField *_vertical;
    EditableCropPreview *_preview;
};
