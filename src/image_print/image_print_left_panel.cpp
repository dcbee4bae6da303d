/*
 * Builds the settings column once and afterwards only refreshes it. The constructor stacks the
 * sections through the _build methods, which wire each control to a callback in `_handlers`. A
 * click or a typed number changes no print setting here: it goes out through its handler, and the
 * new state comes back through showState, which rewrites the controls from the list and paper it
 * is given. Helpers in the anonymous namespace make the repeated pieces, and the two segment
 * tables tie buttons, icons and indexes together.
 */
#include "image_print/image_print_left_panel.h"

#include "forms/button_busy_sign.h"
#include "forms/elided_label.h"
#include "forms/fade_dropdown.h"
#include "image_print/image_print_icons.h"
#include "image_print/image_print_list.h"
#include "image_print/image_print_look.h"
#include "image_print/image_print_number_box.h"
#include "image_print/image_print_paper.h"
#include "image_print/image_print_printer_row.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// One button of a segmented choice. `key` serves both as translation key and as object name, so
// renaming it also changes what segment() finds.
struct SegmentTraits {
    const char *key;
    ImagePrintIcon icon;
};
// The order carries meaning: entry 0 is the equal-ratio choice, both when clicks are wired and
// when the state is shown.
constexpr SegmentTraits scaleSegments[] = {{"image_print_equal_ratio", ImagePrintIcon::EqualRatio},
                                           {"image_print_fill_page", ImagePrintIcon::FillPage}};
// The position is the direction index handed to the handler and compared with a slot's dirIndex:
// 0, 1, 2 for 0, 90, 180 degrees.
constexpr SegmentTraits dirSegments[] = {{"image_print_deg_0", ImagePrintIcon::Turn0},
                                         {"image_print_deg_90", ImagePrintIcon::Turn90},
                                         {"image_print_deg_180", ImagePrintIcon::Turn180}};

// The box has no parent yet; the layout it is added to gives it one. The same holds for the other
// widgets made by these helpers.
QLabel *readOnlyBox(const QString &name)
{
    auto *box = new QLabel;
    box->setObjectName(name);
    box->setFixedHeight(32);
    box->setStyleSheet(
        QStringLiteral("background: #F0F2F5; color: %1; border-radius: 4px; padding: 0 10px; font-size: 13px;")
            .arg(brand::css(brand::textSecondary)));
    return box;
}

QToolButton *segmentButton(const SegmentTraits &traits)
{
    auto *button = new QToolButton;
    button->setObjectName(QString::fromLatin1(traits.key));
    button->setText(trKey(QString::fromLatin1(traits.key)));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setCheckable(true);
    button->setFixedHeight(28);
    // Segments share the row's width; a narrow panel cuts their labels rather than the panel.
    button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    button->setCursor(Qt::PointingHandCursor);
    // Its style sheet draws no focus.
    showFocusRingOf(*button, 4);
    return button;
}

// A checkable button flips its own check mark when clicked, so this call is what brings it back in
// line with the list. The icon is drawn anew because its colour is part of the pixmap.
void showSegmentState(QAbstractButton *button, ImagePrintIcon icon, bool active)
{
    button->setChecked(active);
    button->setIcon(imagePrintIconOf(icon, QColor(active ? brand::blue : 0xFF6B7280), 16));
    restyleWhenChanged(button, active ? QStringLiteral("QToolButton { background: white; border: none;"
                                                       " border-radius: 4px; color: %1; font-weight: 600;"
                                                       " font-size: 12px; }")
                                            .arg(brand::css(brand::blue))
                                      : QStringLiteral("QToolButton { background: transparent; border: none;"
                                                       " color: #1E1D1D; font-size: 12px; }"));
}

QWidget *segmentTrack(const QList<QAbstractButton *> &buttons)
{
    auto *track = new QWidget;
    track->setObjectName(QStringLiteral("segmentTrack"));
    track->setAttribute(Qt::WA_StyledBackground);
    // The id selector keeps the grey background off the buttons inside the track.
    track->setStyleSheet(QStringLiteral("#segmentTrack { background: #EFF1F4; border-radius: 6px; }"));
    // 32 is the 28 of a segment button plus the margins of 2 above and below.
    track->setFixedHeight(32);
    auto *row = new QHBoxLayout(track);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    for (QAbstractButton *button : buttons)
        row->addWidget(button);
    return track;
}

QToolButton *toolTile(const QString &key, ImagePrintIcon icon)
{
    auto *tile = new QToolButton;
    tile->setObjectName(key);
    tile->setText(trKey(key));
    tile->setIcon(imagePrintIconOf(icon, QColor(0xFF6B7280), 16));
    tile->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tile->setFixedHeight(32);
    // The label's width does not count towards the panel's minimum, so a long translation cannot
    // push the tile beyond its share of the row.
    tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    tile->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px dashed #D0D5DD; border-radius: 3px; background: white;"
                       " color: %1; font-size: 12px; }")
            .arg(brand::css(brand::text)));
    return tile;
}

// Each item pairs the size id, which is what the dropdown is set to, with its translated label.
// The ids depend on the paper kind, so the items must be rebuilt when the kind changes.
QList<FadeDropdownItem> sizeItems(const QString &kind)
{
    QList<FadeDropdownItem> items;
    for (const QString &id : imagePrintSizeIds(kind))
        items.append({id, trKey(imagePrintSizeLabelKey(id)), {}});
    return items;
}

// Every widget gets stretch 1, so the row is shared evenly as far as their minimum widths allow.
// The returned layout has no parent until the caller adds it to another layout.
QHBoxLayout *row(std::initializer_list<QWidget *> widgets, int spacing = 12)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(spacing);
    for (QWidget *widget : widgets)
        line->addWidget(widget, 1);
    return line;
}

// Wrapping caption and field in one widget lets `row` place two captioned fields side by side, as
// paper type and size are.
QWidget *labelled(const QString &captionKey, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(imagePrintCaption(captionKey));
    column->addWidget(field);
    return box;
}

QString withMm(const QString &digits)
{
    return digits + QStringLiteral("  ") + trKey(QStringLiteral("image_print_mm"));
}

} // namespace

// `handlers` is moved into `_handlers` before the body runs, so the body must read only the
// member. The callbacks are called without a check, and an empty std::function throws when called,
// so the caller has to fill them all.
ImagePrintLeftPanel::ImagePrintLeftPanel(const QString &paperKind, const QString &sizeId, Handlers handlers,
                                         QWidget *parent)
    : QScrollArea(parent), _handlers(std::move(handlers))
{
    // Its controls are the stops of Tab (it scrolls to the one with the keyboard); it shows no focus itself.
    setFocusPolicy(Qt::NoFocus);
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("imagePrintLeftPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    // Each step appends to the same column, so the order of these calls is the order on screen.
    _buildPickRow(column);
    _buildEditTools(column);
    _buildPaper(column, paperKind, sizeId);
    column->addWidget(imagePrintCaption(QStringLiteral("image_print_print_settings"), true));
    // Two of the callbacks go straight to the row, so `_handlers` must be filled by now.
    _printerRow = new ImagePrintPrinterRow(_handlers.choosePrinter, _handlers.openPrinterSettings);
    column->addWidget(labelled(QStringLiteral("print_settings_printer"), _printerRow));
    _buildRangeAndCopies(column);
    // Takes up spare height, which keeps the print button at the bottom of a tall panel.
    column->addStretch(1);
    _printButton = new QPushButton(trKey(QStringLiteral("image_print_print_action")));
    _printButton->setObjectName(QStringLiteral("imagePrintPrint"));
    _printButton->setFixedHeight(38);
    connect(_printButton, &QPushButton::clicked, this, [this] { _handlers.print(); });
    column->addWidget(_printButton);

    setWidget(panel);
    // The panel follows the width of the view. As there is no horizontal scroll bar, content that
    // demanded more width would be cut off, which is why long texts use the Ignored size policy.
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setObjectName(QStringLiteral("imagePrintLeftCard"));
    panel->setStyleSheet(QStringLiteral("#imagePrintLeftPanel { background: white; }"));
    imagePrintCard(this);
}

// The label takes the width the upload button leaves. It stays without text until showState fills
// in the name or the prompt.
void ImagePrintLeftPanel::_buildPickRow(QVBoxLayout *column)
{
    _pickLabel = new ElidedLabel;
    _pickLabel->setObjectName(QStringLiteral("imagePrintPickLabel"));
    _pickLabel->setFixedHeight(34);
    // A long file name must not widen the panel, so the label's own width hint is ignored.
    _pickLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // The name is cut inside the label's side margins.
    _pickLabel->setContentsMargins(12, 0, 12, 0);
    auto *upload = new QPushButton(imagePrintIconOf(ImagePrintIcon::Upload, Qt::white, 18),
                                   trKey(QStringLiteral("image_print_upload_inner")));
    upload->setObjectName(QStringLiteral("imagePrintUpload"));
    upload->setFixedHeight(34);
    upload->setCursor(Qt::PointingHandCursor);
    upload->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                         " border-radius: 4px; padding: 0 12px; font-size: 13px; }")
                              .arg(brand::css(brand::blue)));
    _uploadButton = upload;
    connect(upload, &QPushButton::clicked, this, [this] { _handlers.pick(); });
    column->addWidget(imagePrintCaption(QStringLiteral("image_print_image_pick"), true));
    auto *pickRow = new QHBoxLayout;
    pickRow->addWidget(_pickLabel, 1);
    pickRow->addWidget(upload);
    column->addLayout(pickRow);
}

// Crop and add text are plain actions, while the scale and direction buttons show a choice. The
// buttons are kept in the order of their tables, because _showSegments matches list and table by
// index.
void ImagePrintLeftPanel::_buildEditTools(QVBoxLayout *column)
{
    column->addWidget(imagePrintCaption(QStringLiteral("image_print_image_edit"), true));
    _cropTile = toolTile(QStringLiteral("image_print_crop_split"), ImagePrintIcon::Crop);
    _addTextTile = toolTile(QStringLiteral("image_print_add_text_btn"), ImagePrintIcon::AddText);
    connect(_cropTile, &QAbstractButton::clicked, this, [this] { _handlers.crop(); });
    connect(_addTextTile, &QAbstractButton::clicked, this, [this] { _handlers.addText(); });
    column->addLayout(row({_cropTile, _addTextTile}));

    // The loop must bind by reference: `equal` compares addresses, and a copy would never have the
    // address of the first entry.
    for (const SegmentTraits &traits : scaleSegments) {
        QToolButton *button = segmentButton(traits);
        const bool equal = &traits == &scaleSegments[0];
        connect(button, &QToolButton::clicked, this, [this, equal] { _handlers.scale(equal); });
        _scaleSegments.append(button);
    }
    for (int i = 0; i < 3; ++i) {
        QToolButton *button = segmentButton(dirSegments[i]);
        // `i` is captured by value, so each button keeps its own index after the loop ends.
        connect(button, &QToolButton::clicked, this, [this, i] { _handlers.direction(i); });
        _dirSegments.append(button);
    }
    // Each choice on a row of its own: side by side, the captions of both languages were cut.
    column->addWidget(labelled(QStringLiteral("image_print_scale_mode"), segmentTrack(_scaleSegments)));
    column->addWidget(labelled(QStringLiteral("image_print_print_direction"), segmentTrack(_dirSegments)));
}

// The starting kind and size only seed the dropdowns; showState later sets both again. The width
// and height boxes stay empty until then.
void ImagePrintLeftPanel::_buildPaper(QVBoxLayout *column, const QString &paperKind, const QString &sizeId)
{
    column->addWidget(imagePrintCaption(QStringLiteral("image_print_size_adjust"), true));
    _paperDropdown = new FadeDropdown(paperKind,
                                      {{rollPaperKind, trKey(QStringLiteral("image_print_paper_roll")), {}},
                                       {foldPaperKind, trKey(QStringLiteral("image_print_paper_fold")), {}}},
                                      _handlers.paperKind, 32);
    _paperDropdown->setObjectName(QStringLiteral("imagePrintPaperKind"));
    _sizeDropdown = new FadeDropdown(sizeId, sizeItems(paperKind), _handlers.sizeId, 32);
    _sizeDropdown->setObjectName(QStringLiteral("imagePrintSize"));
    column->addLayout(row({labelled(QStringLiteral("image_print_paper_type"), _paperDropdown),
                           labelled(QStringLiteral("image_print_all_sizes"), _sizeDropdown)}));
    _widthBox = readOnlyBox(QStringLiteral("imagePrintWidth"));
    _heightBox = readOnlyBox(QStringLiteral("imagePrintHeight"));
    column->addLayout(row({labelled(QStringLiteral("image_print_width"), _widthBox),
                           labelled(QStringLiteral("image_print_height"), _heightBox)}));
}

void ImagePrintLeftPanel::_buildRangeAndCopies(QVBoxLayout *column)
{
    // Indexed by the NumberBox value, as `_numbers` is, so the names must keep the order of the
    // enum. A new box also needs a larger `_numbers`.
    static const char *const names[] = {"imagePrintRangeStart", "imagePrintRangeEnd", "imagePrintCopies"};
    for (const NumberBox box : {NumberBox::RangeStart, NumberBox::RangeEnd, NumberBox::Copies}) {
        // The box captures its own NumberBox value, so one pair of handlers serves all three and
        // can tell them apart.
        _numbers[int(box)] =
            new ImagePrintNumberBox([this, box](const QString &text) { _handlers.commitNumber(box, text); },
                                    [this, box](int step) { _handlers.stepNumber(box, step); });
        _numbers[int(box)]->setObjectName(QString::fromLatin1(names[int(box)]));
    }
    auto *to = new QLabel(trKey(QStringLiteral("image_print_to")));
    auto *range = new QHBoxLayout;
    range->addWidget(numberBox(NumberBox::RangeStart), 1);
    range->addWidget(to);
    range->addWidget(numberBox(NumberBox::RangeEnd), 1);
    // The captions are added directly because `labelled` takes a widget and these fields are
    // layouts.
    column->addWidget(imagePrintCaption(QStringLiteral("image_print_print_range")));
    column->addLayout(range);
    column->addWidget(imagePrintCaption(QStringLiteral("image_print_copy_count")));
    auto *copies = new QHBoxLayout;
    copies->addWidget(numberBox(NumberBox::Copies), 1);
    copies->addStretch(1);
    // Leaves out about the space that the "to" label takes in the row above, so that the copies
    // box comes out close to the width of a range box.
    copies->addSpacing(to->sizeHint().width() + copies->spacing());
    column->addLayout(copies);
}

// Defined here because the header only forward-declares ElidedLabel, and turning it into a QLabel
// pointer needs the full class.
QLabel *ImagePrintLeftPanel::pickLabel() const
{
    return _pickLabel;
}

// Looks a button up by its object name, which is its translation key, for example
// "image_print_deg_90". Returns null for a key that neither table has.
QAbstractButton *ImagePrintLeftPanel::segment(const QString &key) const
{
    for (QAbstractButton *button : _scaleSegments + _dirSegments)
        if (button->objectName() == key)
            return button;
    return nullptr;
}

// Rewrites every control that depends on the state, so it can be called after any change without
// knowing what changed. The list is only read. An empty list has no selected slot, and the name,
// the segments and the buttons then fall back to their no-picture look.
void ImagePrintLeftPanel::showState(const ImagePrintList &list, const Paper &paper, bool printing)
{
    const PickedSlot *selected = list.selectedSlot();
    const bool hasImage = list.hasImage();
    const QString name = selected ? selected->ref.displayName : QString();
    // An empty name, from no selection or from a picture without a display name, shows the grey
    // prompt and leaves the tooltip empty.
    _pickLabel->setFullText(name.isEmpty() ? trKey(QStringLiteral("image_print_add_file")) : name);
    _pickLabel->setToolTip(name);
    restyleWhenChanged(_pickLabel, QStringLiteral("background: #F5F7F9; border-radius: 4px; color: %1;")
                                       .arg(name.isEmpty() ? "#999999" : "#1E1D1D"));
    _cropTile->setEnabled(hasImage);
    _addTextTile->setEnabled(hasImage);
    _showSegments(list);

    _paperDropdown->setValue(paper.kind);
    // The sizes on offer depend on the kind, so the items are refilled before the size is set
    // among them.
    _sizeDropdown->setItems(sizeItems(paper.kind));
    _sizeDropdown->setValue(paper.sizeId);
    _widthBox->setText(withMm(imagePrintWidthDigits(paper.kind, paper.sizeId)));
    _heightBox->setText(withMm(heightDigitsForDisplay(paper.kind, paper.sizeId, paper.rollHeightMm)));

    // The boxes get the list's texts, not its numbers, so the list must have rewritten its texts
    // after a change for the boxes to show it.
    numberBox(NumberBox::RangeStart)->setText(list.rangeStartText());
    numberBox(NumberBox::RangeEnd)->setText(list.rangeEndText());
    numberBox(NumberBox::Copies)->setText(list.copiesText());
    // Only the range needs pictures to count; the copies box is left as it is.
    numberBox(NumberBox::RangeStart)->setBoxEnabled(hasImage);
    numberBox(NumberBox::RangeEnd)->setBoxEnabled(hasImage);
    _printButton->setEnabled(hasImage && !printing);
    _printButton->setCursor(hasImage && !printing ? Qt::PointingHandCursor : Qt::ArrowCursor);
    showButtonBusy(_printButton, printing, trKey(QStringLiteral("image_print_print_action")), Qt::white);
    // The colours follow only whether there is a picture, so during a job the button is disabled
    // yet stays blue behind the busy sign.
    restyleWhenChanged(
        _printButton,
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: 3px; font-size: 16px; }")
            .arg(hasImage ? brand::css(brand::blue) : QStringLiteral("#F0F2F5"), hasImage ? "white" : "#999999"));
}

// With nothing selected, equal ratio and 0 degrees are shown as active.
void ImagePrintLeftPanel::_showSegments(const ImagePrintList &list)
{
    const PickedSlot *selected = list.selectedSlot();
    const bool scaleEqual = selected ? selected->scaleEqual : true;
    const int dirIndex = selected ? selected->dirIndex : 0;
    for (int i = 0; i < _scaleSegments.size(); ++i)
        showSegmentState(_scaleSegments[i], scaleSegments[i].icon, (i == 0) == scaleEqual);
    for (int i = 0; i < _dirSegments.size(); ++i)
        showSegmentState(_dirSegments[i], dirSegments[i].icon, i == dirIndex);
}
