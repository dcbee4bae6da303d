/*
 * Lets the user cut a picture down to a frame or split it into a grid, and hands the newly stored
 * files to the caller. The chips and line fields set the mode and the line counts, and _sync()
 * passes these on to the controls and the preview, while the crop frame itself lives in the
 * preview. Confirm makes PNG data from the frame or the counts, stores it, runs the callback of
 * the current mode and then closes.
 */
#include "image_print/image_crop_split_dialog.h"

#include "image_print/editable_crop_preview.h"
#include "image_print/image_edit_processing.h"
#include "image_print/image_print_icons.h"
#include "image_print/split_int_stepper_field.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QToolButton *modeChip(const QString &key, ImagePrintIcon icon)
{
    auto *chip = new QToolButton;
    chip->setObjectName(key);
    chip->setText(trKey(key));
    // The icon's kind stays on the button, so showChip() can draw it again in another colour
    // without being told which chip it has.
    chip->setProperty("chipIcon", int(icon));
    chip->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    chip->setIconSize(QSize(18, 18));
    chip->setFixedHeight(56);
    chip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    chip->setCursor(Qt::PointingHandCursor);
    return chip;
}

void showChip(QAbstractButton *chip, bool selected)
{
    chip->setIcon(imagePrintIconOf(ImagePrintIcon(chip->property("chipIcon").toInt()),
                                   QColor(selected ? brand::blue : 0xFF6B7280), 18));
    // The first arg() fills %1 and %2 together; the second takes the lowest marker left, %3, for
    // the font weight.
    chip->setStyleSheet(
        QStringLiteral("QToolButton { border: 1.5px dashed %1; border-radius: 6px; background: white;"
                       " color: %2; font-size: 13px; font-weight: %3; }")
            .arg(selected ? brand::css(brand::blue) : QStringLiteral("#D0D5DD"), brand::css(brand::text))
            .arg(selected ? 600 : 400));
}

} // namespace

ImageCropSplitDialog *ImageCropSplitDialog::open(QWidget *anyWidget, const PickedImageRef &ref, Cropped cropped,
                                                 Split split)
{
    auto *dialog = new ImageCropSplitDialog(ref, std::move(cropped), std::move(split));
    // Nothing to do on closing: results have already gone out through `cropped` or `split`, and a
    // cancelled dialog reports nothing.
    dialog->_showOver(anyWidget, QSize(880, 520), [](const std::optional<QString> &) {});
    return dialog;
}

ImageCropSplitDialog::ImageCropSplitDialog(const PickedImageRef &ref, Cropped cropped, Split split)
    : ImageEditDialog(QStringLiteral("image_print_file_edit_dialog_title"),
                      {.titlePx = 16, .crossSize = 24, .margins = QMargins(20, 12, 12, 12)}),
      _ref(ref), _cropped(std::move(cropped)), _split(std::move(split))
{
    setObjectName(QStringLiteral("imagePrintCropSplitDialog"));
    QVBoxLayout *settings = _buildSettingsColumn();
    _preview = new EditableCropPreview(_pictures, ref);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(20, 16, 20, 20);
    body->setSpacing(20);
    body->addLayout(settings, 38);
    body->addWidget(_previewOnField(_preview, QStringLiteral("cropField"),
                                    QStringLiteral("background: #EEEEEE; border-radius: 4px;")),
                    62);
    _setBody(body);
    // Needs the preview as well as the chips and fields, so it runs after all of them are built.
    _sync();
}

QVBoxLayout *ImageCropSplitDialog::_buildSettingsColumn()
{
    QHBoxLayout *chips = _buildModeChips();
    QWidget *lineFields = _buildLineFields();
    QPushButton *confirm = _buildConfirm(QStringLiteral("imagePrintEditConfirm"), 40);
    connect(confirm, &QPushButton::clicked, this, &ImageCropSplitDialog::_confirmPressed);
    auto *left = new QVBoxLayout;
    left->setSpacing(10);
    left->addWidget(new QLabel(trKey(QStringLiteral("image_print_template_preset"))));
    left->addLayout(chips);
    left->addWidget(lineFields);
    left->addStretch(1);
    left->addWidget(confirm);
    return left;
}

QHBoxLayout *ImageCropSplitDialog::_buildModeChips()
{
    _cropChip = modeChip(QStringLiteral("image_print_mode_crop"), ImagePrintIcon::Scissors);
    _segmentChip = modeChip(QStringLiteral("image_print_mode_segment"), ImagePrintIcon::Segments);
    // A click on the chip already selected leaves the mode as it is, and with it the frame the
    // user has drawn.
    connect(_cropChip, &QAbstractButton::clicked, this, [this] {
        _cropMode = true;
        _sync();
    });
    // Going to segments and back keeps the line counts, which are held here, but the preview
    // resets its frame on each change of mode.
    connect(_segmentChip, &QAbstractButton::clicked, this, [this] {
        _cropMode = false;
        _sync();
    });
    auto *chips = new QHBoxLayout;
    chips->setSpacing(10);
    chips->addWidget(_cropChip);
    chips->addWidget(_segmentChip);
    return chips;
}

QWidget *ImageCropSplitDialog::_buildLineFields()
{
    _horizontal = new SplitIntStepperField(0, 0, [this](int lines) {
        _hLines = lines;
        _sync();
    });
    _vertical = new SplitIntStepperField(0, 0, [this](int lines) {
        _vLines = lines;
        _sync();
    });
    _horizontal->setObjectName(QStringLiteral("imagePrintSplitLinesH"));
    _vertical->setObjectName(QStringLiteral("imagePrintSplitLinesV"));
    // One common parent, so that _sync() can hide both fields and their labels with a single call.
    _lineFields = new QWidget;
    auto *lines = new QVBoxLayout(_lineFields);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->addWidget(new QLabel(trKey(QStringLiteral("image_print_split_lines_h"))));
    lines->addWidget(_horizontal);
    lines->addWidget(new QLabel(trKey(QStringLiteral("image_print_split_lines_v"))));
    lines->addWidget(_vertical);
    return _lineFields;
}

void ImageCropSplitDialog::_sync()
{
    showChip(_cropChip, _cropMode);
    showChip(_segmentChip, !_cropMode);
    _lineFields->setVisible(!_cropMode);
    _horizontal->setValue(_hLines);
    _vertical->setValue(_vLines);
    _preview->setMode(_cropMode, _hLines, _vLines);
}

void ImageCropSplitDialog::_confirmPressed()
{
    // One piece of work at a time: a second press while it runs is ignored.
    if (_working)
        return;
    _working = true;
    // The callbacks run the caller's code, which may destroy this dialog. The pointer turns null
    // in that case, and no member may be touched afterwards.
    const QPointer<ImageCropSplitDialog> alive(this);
    // Only a failed store makes this false. When cropping or splitting gives no data, it stays
    // true and the dialog closes without a callback.
    bool stored = true;
    if (_cropMode) {
        if (const std::optional<QByteArray> png = cropImageFileToPng(_ref.filePath, _preview->crop())) {
            const std::optional<QString> path = EditedImageStore::storeCropped(*png);
            stored = path.has_value();
            // The new file goes out under the picture's old display name. An empty callback is
            // allowed: the file is then stored without anyone being told.
            if (path && _cropped)
                _cropped({*path, _ref.displayName});
        }
    } else if (const std::optional<QList<QByteArray>> tiles =
                   splitImageFileToPngTiles(_ref.filePath, _hLines, _vLines)) {
        const std::optional<QList<PickedImageRef>> refs = EditedImageStore::storeTiles(*tiles, _ref.displayName);
        stored = refs.has_value();
        if (refs && _split)
            _split(*refs);
    }
    if (!alive)
        return;
    // Cleared before the outcome is looked at, so confirm can be pressed again when the dialog
    // stays open.
    _working = false;
    // A result that could not be stored leaves the dialog open and the list as it was.
    if (stored)
        _closeLayer();
}
