/*
 * Lets the user write a caption over a picture and hands it to the caller on confirm. The controls
 * write their part into one shared caption and then call _sync(), which passes it on to the size
 * label, the alignment buttons, the offset fields and the preview. Confirm stores a finished copy
 * as the result before it closes the layer, and the close callback picks it up from there. As
 * _sync() touches widgets of both columns, it must not run before all of them are built.
 */
#include "image_print/image_add_text_dialog.h"

#include "forms/desktop_action_button.h"
#include "image_print/image_print_look.h"
#include "image_print/split_int_stepper_field.h"
#include "model/label_bar_model.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QVBoxLayout>

namespace {

// The slider moves in hundredths of a pixel, so the size has no steps a user could notice.
constexpr int sliderScale = 100;

struct AddTextAlignToolDef {
    const char *iconAsset;
    LabelWidgetEditType editType;
    const char *tooltipKey;
    bool horizontal; // sets the horizontal alignment, else the vertical one
    // 0, 1 and 2 mean left, centre and right, or top, centre and bottom; the number goes into the
    // caption as it is.
    int align;
};

// The buttons are created in this order, and _sync() pairs button i with entry i.
constexpr AddTextAlignToolDef alignToolDefs[] = {
    {"assets/icon/label_align_left.png", LabelWidgetEditType::algin_left, "label_align_left", true, 0},
    {"assets/icon/label_align_hor.png", LabelWidgetEditType::algin_center_horizontal, "label_align_center", true, 1},
    {"assets/icon/label_align_right.png", LabelWidgetEditType::algin_right, "label_align_right", true, 2},
    {"assets/icon/label_align_top.png", LabelWidgetEditType::algin_top, "label_align_top", false, 0},
    {"assets/icon/label_align_ver.png", LabelWidgetEditType::algin_center_vertical, "label_align_vertical", false, 1},
    {"assets/icon/label_align_bottom.png", LabelWidgetEditType::algin_bottom, "label_align_bottom", false, 2},
};

// Horizontal and vertical tools are judged apart, so one of each group can be active at the same
// time.
bool isActive(const AddTextAlignToolDef &tool, const ImageCaption &caption)
{
    return (tool.horizontal ? caption.horizontalAlign : caption.verticalAlign) == tool.align;
}

} // namespace

ImageAddTextDialog *ImageAddTextDialog::open(QWidget *anyWidget, const PickedImageRef &ref, Done done)
{
    auto *dialog = new ImageAddTextDialog(ref);
    // `done` is called without a test, so it must hold a function. It is called for a cancel too,
    // then with no caption.
    dialog->_showOver(anyWidget, QSize(782, 540),
                      [dialog, done = std::move(done)](const std::optional<QString> &closedWith) {
                          // Only the confirm closes with a value; the close button, cancel and a click outside
                          // give none.
                          done(closedWith ? dialog->_result : std::nullopt);
                      });
    return dialog;
}

ImageAddTextDialog::ImageAddTextDialog(const PickedImageRef &ref)
    : ImageEditDialog(
        QStringLiteral("image_print_add_text_dialog_title"),
        {.titlePx = 14, .crossSize = 22, .margins = QMargins(16, 0, 10, 0), .height = 42, .ground = 0xFFF5F7F9}),
      _ref(ref)
{
    setObjectName(QStringLiteral("imagePrintAddTextDialog"));
    QScrollArea *settings = _buildSettingsColumn();
    _preview = new AddTextPreview(_pictures, ref);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(settings);
    body->addWidget(_previewOnField(_preview, QStringLiteral("addTextField"),
                                    QStringLiteral("background: #E6E9EC; border-bottom-right-radius: 8px;")),
                    1);
    _setBody(body);
    // Comes last, as it fills the preview as well as the fields of the settings column.
    _sync();
}

QScrollArea *ImageAddTextDialog::_buildSettingsColumn()
{
    QPlainTextEdit *text = _buildTextInput();
    QHBoxLayout *sizeRow = _buildSizeRow();
    QHBoxLayout *toolsRow = _buildAlignTools();
    // Returns nothing but sets _hOffset and _vOffset, so it has to run before the layout below
    // adds them.
    _buildOffsets();
    QHBoxLayout *footer = _buildFooter();
    auto *settings = new QWidget;
    auto *left = new QVBoxLayout(settings);
    left->setContentsMargins(16, 12, 16, 12);
    left->setSpacing(8);
    left->addWidget(imagePrintCaption(QStringLiteral("image_print_add_text_content_label")));
    left->addWidget(text);
    left->addWidget(imagePrintCaption(QStringLiteral("image_print_add_text_font_size_label")));
    left->addLayout(sizeRow);
    left->addWidget(imagePrintCaption(QStringLiteral("image_print_add_text_align_label")));
    left->addLayout(toolsRow);
    left->addWidget(imagePrintCaption(QStringLiteral("image_print_add_text_h_direction")));
    left->addWidget(_hOffset);
    left->addWidget(imagePrintCaption(QStringLiteral("image_print_add_text_v_direction")));
    left->addWidget(_vOffset);
    left->addStretch(1);
    left->addLayout(footer);
    auto *scroll = new QScrollArea;
    scroll->setWidget(settings);
    // Lets the column grow to the height of the view, so that the stretch above the footer can
    // push the buttons to the bottom; a column too tall for the view scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedWidth(312);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    settings->setStyleSheet(QStringLiteral("background: white;"));
    return scroll;
}

QPlainTextEdit *ImageAddTextDialog::_buildTextInput()
{
    _text = new QPlainTextEdit;
    _text->setObjectName(QStringLiteral("imagePrintAddTextInput"));
    _text->setPlaceholderText(trKey(QStringLiteral("image_print_add_text_input_hint")));
    _text->setFixedHeight(100);
    _text->setStyleSheet(QStringLiteral("QPlainTextEdit { border: 0.5px solid #CED4DB; border-radius: 4px; }"));
    // The text flows one way: _sync() does not write it back into the input, so the cursor stays
    // where the user is typing. Spaces at the ends are kept until confirm.
    connect(_text, &QPlainTextEdit::textChanged, this, [this] {
        _caption.text = _text->toPlainText();
        _sync();
    });
    return _text;
}

QHBoxLayout *ImageAddTextDialog::_buildSizeRow()
{
    _slider = new QSlider(Qt::Horizontal);
    _slider->setRange(8 * sliderScale, 72 * sliderScale);
    // Set before valueChanged is connected. Otherwise the handler would call _sync() here, while
    // the size label, the offset fields and the preview do not exist yet.
    _slider->setValue(int(_caption.fontSize * sliderScale));
    // An arrow key moves the size by 0.1 pixel, a page step by a whole one.
    _slider->setSingleStep(sliderScale / 10);
    _slider->setPageStep(sliderScale);
    _slider->setStyleSheet(
        QStringLiteral(
            "QSlider::groove:horizontal { height: 4px; background: %1; border-radius: 2px; }"
            "QSlider::sub-page:horizontal { background: %2; border-radius: 2px; }"
            "QSlider::handle:horizontal { background: %2; width: 14px; margin: -5px 0; border-radius: 7px; }")
            .arg(brand::css(brand::lineGrey), brand::css(brand::blue)));
    connect(_slider, &QSlider::valueChanged, this, [this](int value) {
        // Back from hundredths to pixels: a slider value of 1450 gives a size of 14.5.
        _caption.fontSize = double(value) / sliderScale;
        _sync();
    });
    _sizeLabel = new QLabel;
    _sizeLabel->setFixedWidth(36);
    _sizeLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont sizeFont(QStringLiteral("Poppins"));
    sizeFont.setPixelSize(14);
    _sizeLabel->setFont(sizeFont);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(_slider, 1);
    sizeRow->addWidget(_sizeLabel);
    return sizeRow;
}

QHBoxLayout *ImageAddTextDialog::_buildAlignTools()
{
    auto *toolsRow = new QHBoxLayout;
    toolsRow->setSpacing(4);
    for (const AddTextAlignToolDef &tool : alignToolDefs) {
        DesktopActionButton::Options options;
        options.tooltip = trKey(QString::fromLatin1(tool.tooltipKey));
        options.iconAsset = QString::fromLatin1(tool.iconAsset);
        options.iconSize = 30;
        options.minWidth = 36;
        options.style = DesktopActionButtonStyle::imageOnly;
        // Keeps a reference to the table entry, which is valid whenever the button is pressed
        // because the table lives as long as the program. A copy local to the loop could not be
        // captured this way.
        options.onPressed = [this, &tool] {
            (tool.horizontal ? _caption.horizontalAlign : _caption.verticalAlign) = tool.align;
            _sync();
        };
        auto *button = new DesktopActionButton(options);
        button->setObjectName(QString::fromLatin1(tool.tooltipKey));
        button->setFixedSize(36, 36);
        // Reached with the Tab key but not focused by a click, so choosing an alignment with the
        // mouse leaves the focus in the text input.
        button->setFocusPolicy(Qt::TabFocus);
        _alignTools.append(button);
        toolsRow->addWidget(button);
    }
    toolsRow->addStretch(1);
    return toolsRow;
}

// Only creates the two fields; _buildSettingsColumn() places them under their captions.
void ImageAddTextDialog::_buildOffsets()
{
    _hOffset = new SplitIntStepperField(0, -99, [this](int offset) {
        _caption.horizontalOffset = offset;
        _sync();
    });
    _vOffset = new SplitIntStepperField(0, -99, [this](int offset) {
        _caption.verticalOffset = offset;
        _sync();
    });
    _hOffset->setObjectName(QStringLiteral("imagePrintAddTextHOffset"));
    _vOffset->setObjectName(QStringLiteral("imagePrintAddTextVOffset"));
}

QHBoxLayout *ImageAddTextDialog::_buildFooter()
{
    QPushButton *confirm = _buildConfirm(QStringLiteral("imagePrintAddTextConfirm"), 32);
    _cancel = new QPushButton(trKey(QStringLiteral("image_print_add_text_cancel")));
    _cancel->setObjectName(QStringLiteral("imagePrintAddTextCancel"));
    _cancel->setFixedHeight(32);
    _cancel->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid #CED4DB; border-radius: 4px; }")
            .arg(brand::css(brand::text)));
    connect(confirm, &QPushButton::clicked, this, &ImageAddTextDialog::_confirmPressed);
    // Closes without a value, which the callback set in open() turns into no caption.
    connect(_cancel, &QPushButton::clicked, this, [this] { _closeLayer(); });
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addWidget(confirm, 1);
    buttons->addWidget(_cancel, 1);
    return buttons;
}

void ImageAddTextDialog::_sync()
{
    // Only the label is rounded, the caption keeps the exact size: 14.5 is shown as 15.
    _sizeLabel->setText(QString::number(std::lround(_caption.fontSize)));
    for (int i = 0; i < _alignTools.size(); ++i)
        _alignTools[i]->setActive(isActive(alignToolDefs[i], _caption));
    // This also runs from inside the callbacks of these two fields, so setValue() must not call
    // back for a value the field already has, or the calls would never end.
    _hOffset->setValue(_caption.horizontalOffset);
    _vOffset->setValue(_caption.verticalOffset);
    _preview->setCaption(_caption);
}

void ImageAddTextDialog::_confirmPressed()
{
    // Works on a copy, so trimming changes neither the input nor the preview. A text of spaces
    // only is handed on as an empty caption, not treated as a cancel.
    ImageCaption result = _caption;
    result.text = _caption.text.trimmed();
    // The caption grows onto the picture by the width it was seen at.
    const double shownWidth = _preview->pictureBox().width();
    const std::optional<QSize> pixels = _preview->pixelSize();
    // Falls back from the shown width to the picture's own and then to 400, so the width to scale
    // by is above zero in each case.
    result.previewWidth = shownWidth > 0 ? shownWidth : pixels && pixels->width() > 0 ? pixels->width() : 400;
    // Has to be set before the layer closes, because the callback in open() reads it then. The
    // string passed on closing only has to be there; its words are not looked at.
    _result = result;
    _closeLayer(QStringLiteral("confirm"));
}
