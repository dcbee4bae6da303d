#pragma once

#include "image_print/add_text_preview.h"
#include "image_print/image_edit_dialog.h"
#include "image_print/image_print_views.h"
#include "image_print/image_text_composition.h"
#include "image_print/picked_image.h"

#include <functional>
#include <optional>

class DesktopActionButton;
class QHBoxLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QSlider;
class SplitIntStepperField;

// The add-text dialog for one picture of the image list: a text with its size, alignment and offsets over a
// preview. Confirming closes it with the caption (the text trimmed, the preview width to scale by).
class ImageAddTextDialog : public ImageEditDialog {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<ImageCaption> &caption)>;

    // Opens the dialog over the window of `anyWidget`; returns at once. `done` runs once it has closed.
    static ImageAddTextDialog *open(QWidget *anyWidget, const PickedImageRef &ref, Done done);

    QPlainTextEdit *textInput() const { return _text; }
    QSlider *fontSlider() const { return _slider; }
    QLabel *fontSizeLabel() const { return _sizeLabel; }
    const QList<DesktopActionButton *> &alignTools() const { return _alignTools; }
    SplitIntStepperField *horizontalOffset() const { return _hOffset; }
    SplitIntStepperField *verticalOffset() const { return _vOffset; }
    QPushButton *cancelButton() const { return _cancel; }
    AddTextPreview *preview() const { return _preview; }

private:
    ImageAddTextDialog(const PickedImageRef &ref);
    QScrollArea *_buildSettingsColumn();
    QPlainTextEdit *_buildTextInput();
    QHBoxLayout *_buildSizeRow();
    QHBoxLayout *_buildAlignTools();
    void _buildOffsets();
    QHBoxLayout *_buildFooter();
    void _sync();
    void _confirmPressed();

    PickedImageRef _ref;
    PictureCache _pictures;
    ImageCaption _caption;
    std::optional<ImageCaption> _result;
    QPlainTextEdit *_text;
    QSlider *_slider;
    QLabel *_sizeLabel;
    QList<DesktopActionButton *> _alignTools;
    SplitIntStepperField *_hOffset;
    SplitIntStepperField *_vOffset;
    QPushButton *_cancel;
    AddTextPreview *_preview;
};
