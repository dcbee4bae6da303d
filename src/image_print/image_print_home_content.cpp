#include "image_print/image_print_home_content.h"

#include "forms/fade_dropdown.h"
#include "image_print/busy_spinner.h"
#include "image_print/dropped_pictures.h"
#include "image_print/image_add_text_dialog.h"
#include "image_print/image_crop_split_dialog.h"
#include "image_print/image_edit_processing.h"
#include "image_print/image_print_icons.h"
#include "image_print/image_print_number_box.h"
#include "image_print/image_print_paper.h"
#include "image_print/image_print_pdf.h"
#include "image_print/image_print_pdf_dispatch.h"
#include "platform/loading_overlay.h"
#include "platform/timer_scheduler.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "print/open_printer_settings_io.h"
#include "print/qb_printer_list_hint.h"
#include "print/qt_printing_service.h"
#include "services/file_picker_helper.h"

#include <QDragEnterEvent>
#include <QFutureWatcher>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QColor accent(0xFF0670E8);
constexpr int footerHeight = 158;

struct SegmentTraits {
    const char *key;
    ImagePrintIcon icon;
};
constexpr SegmentTraits scaleSegments[] = {{"image_print_equal_ratio", ImagePrintIcon::EqualRatio},
                                           {"image_print_fill_page", ImagePrintIcon::FillPage}};
constexpr SegmentTraits dirSegments[] = {{"image_print_deg_0", ImagePrintIcon::Turn0},
                                         {"image_print_deg_90", ImagePrintIcon::Turn90},
                                         {"image_print_deg_180", ImagePrintIcon::Turn180}};

// A new style sheet repolishes the widget and everything inside it, which costs a frame on a large card:
// restyled only when its look really changes.
void restyle(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

QWidget *card(QWidget *content, int radius = 8)
{
    content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("imagePrintCard") : content->objectName());
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(
        QStringLiteral("#%1 { background: white; border-radius: %2px; }").arg(content->objectName()).arg(radius));
    auto *shadow = new QGraphicsDropShadowEffect(content);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 15));
    content->setGraphicsEffect(shadow);
    return content;
}

QLabel *caption(const QString &key, bool sectionTitle = false)
{
    auto *label = new QLabel(trKey(key));
    label->setStyleSheet(sectionTitle ? QStringLiteral("color: #1E1D1D; font-size: 14px; font-weight: 600;")
                                      : QStringLiteral("color: #4B5563; font-size: 12px;"));
    return label;
}

QLabel *readOnlyBox()
{
    auto *box = new QLabel;
    box->setFixedHeight(32);
    box->setStyleSheet(
        QStringLiteral("background: #F0F2F5; color: #8A8F99; border-radius: 4px; padding: 0 10px; font-size: 13px;"));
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
    return button;
}

void showSegmentState(QAbstractButton *button, ImagePrintIcon icon, bool active)
{
    button->setChecked(active);
    button->setIcon(imagePrintIconOf(icon, active ? accent : QColor(0xFF6B7280), 16));
    restyle(button, active ? QStringLiteral("QToolButton { background: white; border: none; border-radius: 4px;"
                                            " color: #0670E8; font-weight: 600; font-size: 12px; }")
                           : QStringLiteral("QToolButton { background: transparent; border: none;"
                                            " color: #1E1D1D; font-size: 12px; }"));
}

QWidget *segmentTrack(const QList<QAbstractButton *> &buttons)
{
    auto *track = new QWidget;
    track->setObjectName(QStringLiteral("segmentTrack"));
    track->setAttribute(Qt::WA_StyledBackground);
    track->setStyleSheet(QStringLiteral("#segmentTrack { background: #EFF1F4; border-radius: 6px; }"));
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
    tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    tile->setStyleSheet(
        QStringLiteral("QToolButton { border: 1px dashed #D0D5DD; border-radius: 3px; background: white;"
                       " color: #2F3133; font-size: 12px; }"));
    return tile;
}

// Pictures that join the list bring their header sizes; those that come without one read it here.
QList<PickedImageRef> withHeaderSizes(QList<PickedImageRef> refs)
{
    for (PickedImageRef &ref : refs)
        if (!ref.pixelSize.isValid())
            ref.pixelSize = imageFilePixelSize(ref.filePath).value_or(QSize());
    return refs;
}

QList<FadeDropdownItem> sizeItems(const QString &kind)
{
    QList<FadeDropdownItem> items;
    for (const QString &id : imagePrintSizeIds(kind))
        items.append({id, trKey(imagePrintSizeLabelKey(id)), {}});
    return items;
}

QHBoxLayout *row(std::initializer_list<QWidget *> widgets, int spacing = 12)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(spacing);
    for (QWidget *widget : widgets)
        line->addWidget(widget, 1);
    return line;
}

QWidget *labelled(QLabel *label, QWidget *field)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(label);
    column->addWidget(field);
    return box;
}

} // namespace

ImagePrintHomeContent::ImagePrintHomeContent(PrintingService *service, QWidget *parent)
    : QWidget(parent), _ownedService(service ? nullptr : std::make_shared<QtPrintingService>(this)),
      _service(service ? *service : *_ownedService), _paperKind(rollPaperKind), _sizeId(QStringLiteral("r56"))
{
    setObjectName(QStringLiteral("imagePrintHomeContent"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#imagePrintHomeContent { background: #F5F7F9; }"));
    auto *title = new QLabel(trKey(QStringLiteral("home_image_print")));
    title->setStyleSheet(QStringLiteral("color: #1E1D1D; font-size: 18px; font-weight: 600;"));
    auto *body = new QHBoxLayout;
    body->setSpacing(12);
    body->addWidget(_buildLeftPanel(), 464);
    body->addWidget(_buildRightColumn(), 496);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(12);
    column->addWidget(title);
    column->addLayout(body, 1);
    _sync();
    _loadPrinters();
}

ImagePrintHomeContent::~ImagePrintHomeContent() = default;

QWidget *ImagePrintHomeContent::_buildLeftPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("imagePrintLeftPanel"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);

    _pickLabel = new QLabel;
    _pickLabel->setObjectName(QStringLiteral("imagePrintPickLabel"));
    _pickLabel->setFixedHeight(34);
    _pickLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    auto *upload = new QPushButton(imagePrintIconOf(ImagePrintIcon::Upload, Qt::white, 18),
                                   trKey(QStringLiteral("image_print_upload_inner")));
    upload->setObjectName(QStringLiteral("imagePrintUpload"));
    upload->setFixedHeight(34);
    upload->setCursor(Qt::PointingHandCursor);
    upload->setStyleSheet(QStringLiteral("QPushButton { background: #0670E8; color: white; border: none;"
                                         " border-radius: 4px; padding: 0 12px; font-size: 13px; }"));
    _uploadButton = upload;
    connect(upload, &QPushButton::clicked, this, &ImagePrintHomeContent::_pickWithSystemDialog);
    column->addWidget(caption(QStringLiteral("image_print_image_pick"), true));
    auto *pickRow = new QHBoxLayout;
    pickRow->addWidget(_pickLabel, 1);
    pickRow->addWidget(upload);
    column->addLayout(pickRow);

    column->addWidget(caption(QStringLiteral("image_print_image_edit"), true));
    _cropTile = toolTile(QStringLiteral("image_print_crop_split"), ImagePrintIcon::Crop);
    _addTextTile = toolTile(QStringLiteral("image_print_add_text_btn"), ImagePrintIcon::AddText);
    connect(_cropTile, &QAbstractButton::clicked, this, &ImagePrintHomeContent::_openCropDialog);
    connect(_addTextTile, &QAbstractButton::clicked, this, &ImagePrintHomeContent::_openAddTextDialog);
    column->addLayout(row({_cropTile, _addTextTile}));

    for (const SegmentTraits &traits : scaleSegments) {
        QToolButton *button = segmentButton(traits);
        const bool equal = &traits == &scaleSegments[0];
        connect(button, &QToolButton::clicked, this, [this, equal] {
            _list.setSelectedScaleEqual(equal);
            _sync();
        });
        _scaleSegments.append(button);
    }
    for (int i = 0; i < 3; ++i) {
        QToolButton *button = segmentButton(dirSegments[i]);
        connect(button, &QToolButton::clicked, this, [this, i] {
            _list.setSelectedDirIndex(i);
            _sync();
        });
        _dirSegments.append(button);
    }
    auto *segments = new QHBoxLayout;
    segments->setSpacing(12);
    segments->addWidget(labelled(caption(QStringLiteral("image_print_scale_mode")), segmentTrack(_scaleSegments)), 2);
    segments->addWidget(labelled(caption(QStringLiteral("image_print_print_direction")), segmentTrack(_dirSegments)),
                        3);
    column->addLayout(segments);

    column->addWidget(caption(QStringLiteral("image_print_size_adjust"), true));
    _paperDropdown = new FadeDropdown(
        _paperKind,
        {{rollPaperKind, trKey(QStringLiteral("image_print_paper_roll")), {}},
         {foldPaperKind, trKey(QStringLiteral("image_print_paper_fold")), {}}},
        [this](const QString &kind) { _setPaperKind(kind); }, 32);
    _paperDropdown->setObjectName(QStringLiteral("imagePrintPaperKind"));
    _sizeDropdown = new FadeDropdown(
        _sizeId, sizeItems(_paperKind), [this](const QString &id) { _setSizeId(id); }, 32);
    _sizeDropdown->setObjectName(QStringLiteral("imagePrintSize"));
    column->addLayout(row({labelled(caption(QStringLiteral("image_print_paper_type")), _paperDropdown),
                           labelled(caption(QStringLiteral("image_print_all_sizes")), _sizeDropdown)}));
    _widthBox = readOnlyBox();
    _widthBox->setObjectName(QStringLiteral("imagePrintWidth"));
    _heightBox = readOnlyBox();
    _heightBox->setObjectName(QStringLiteral("imagePrintHeight"));
    column->addLayout(row({labelled(caption(QStringLiteral("image_print_width")), _widthBox),
                           labelled(caption(QStringLiteral("image_print_height")), _heightBox)}));

    column->addWidget(caption(QStringLiteral("image_print_print_settings"), true));
    column->addWidget(labelled(caption(QStringLiteral("print_settings_printer")), _buildPrinterRow()));

    // A number box whose typed text commits through the list and whose arrows step it, the screen following both.
    const auto numberBox = [this](void (ImagePrintList::*setText)(const QString &), void (ImagePrintList::*commit)(),
                                  void (ImagePrintList::*bump)(int)) {
        return new ImagePrintNumberBox(
            [this, setText, commit](const QString &text) {
                (_list.*setText)(text);
                (_list.*commit)();
                _sync();
            },
            [this, bump](int step) {
                (_list.*bump)(step);
                _sync();
            });
    };
    _rangeStart = numberBox(&ImagePrintList::setRangeStartText, &ImagePrintList::commitRangeTexts,
                            &ImagePrintList::bumpRangeStart);
    _rangeEnd =
        numberBox(&ImagePrintList::setRangeEndText, &ImagePrintList::commitRangeTexts, &ImagePrintList::bumpRangeEnd);
    _copiesBox =
        numberBox(&ImagePrintList::setCopiesText, &ImagePrintList::commitCopiesText, &ImagePrintList::bumpCopies);
    _rangeStart->setObjectName(QStringLiteral("imagePrintRangeStart"));
    _rangeEnd->setObjectName(QStringLiteral("imagePrintRangeEnd"));
    _copiesBox->setObjectName(QStringLiteral("imagePrintCopies"));
    auto *to = new QLabel(trKey(QStringLiteral("image_print_to")));
    auto *range = new QHBoxLayout;
    range->addWidget(_rangeStart, 1);
    range->addWidget(to);
    range->addWidget(_rangeEnd, 1);
    column->addWidget(caption(QStringLiteral("image_print_print_range")));
    column->addLayout(range);
    column->addWidget(caption(QStringLiteral("image_print_copy_count")));
    auto *copies = new QHBoxLayout;
    copies->addWidget(_copiesBox, 1);
    copies->addStretch(1);
    copies->addSpacing(to->sizeHint().width() + copies->spacing());
    column->addLayout(copies);
    column->addStretch(1);

    _printButton = new QPushButton(trKey(QStringLiteral("image_print_print_action")));
    _printButton->setObjectName(QStringLiteral("imagePrintPrint"));
    _printButton->setFixedHeight(38);
    connect(_printButton, &QPushButton::clicked, this, &ImagePrintHomeContent::_print);
    column->addWidget(_printButton);

    auto *scroll = new QScrollArea;
    scroll->setWidget(panel);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setObjectName(QStringLiteral("imagePrintLeftCard"));
    panel->setStyleSheet(QStringLiteral("#imagePrintLeftPanel { background: white; }"));
    card(scroll);
    return scroll;
}

QWidget *ImagePrintHomeContent::_buildPrinterRow()
{
    _printerRow = new QWidget;
    _printerRow->setFixedHeight(36);
    auto *line = new QHBoxLayout(_printerRow);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    _printerSpinner = new BusySpinner(22, 2);
    _printerPlaceholder = new QLabel(trKey(QStringLiteral("print_preview_printer_placeholder")));
    _printerPlaceholder->setStyleSheet(QStringLiteral("background: white; color: #999999; padding: 0 10px;"));
    _printerPlaceholder->setFixedHeight(36);
    _printerDropdown = new FadeDropdown(
        {}, {},
        [this](const QString &name) {
            if (const std::optional<PrinterRecord> printer = printerNamed(_printers, name)) {
                _selectedPrinter = printer;
                _syncPrinterRow();
            }
        },
        32);
    _printerDropdown->setObjectName(QStringLiteral("imagePrintPrinter"));
    _settingsLink = new QPushButton(trKey(QStringLiteral("printer_settings_link")));
    _settingsLink->setObjectName(QStringLiteral("imagePrintPrinterSettings"));
    _settingsLink->setFixedHeight(36);
    connect(_settingsLink, &QPushButton::clicked, this, [this] {
        if (_selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter))
            openPrinterPrintingPreferences(_selectedPrinter->name);
    });
    line->addStretch(0);
    line->addWidget(_printerSpinner, 0, Qt::AlignCenter);
    line->addWidget(_printerPlaceholder, 1);
    line->addWidget(_printerDropdown, 1);
    line->addWidget(_settingsLink);
    return _printerRow;
}

QWidget *ImagePrintHomeContent::_buildRightColumn()
{
    _rightColumn = new QWidget;
    _rightColumn->setObjectName(QStringLiteral("imagePrintDropRegion"));
    _rightColumn->setAcceptDrops(true);
    _rightColumn->installEventFilter(this);
    auto *column = new QVBoxLayout(_rightColumn);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    _uploadCard = new QWidget;
    _uploadCard->setObjectName(QStringLiteral("imagePrintUploadCard"));
    auto *cardColumn = new QVBoxLayout(_uploadCard);
    cardColumn->setContentsMargins(16, 14, 16, 16);
    cardColumn->setSpacing(10);
    auto *cardTitle = new QLabel(trKey(QStringLiteral("image_print_upload_card_title")));
    cardTitle->setStyleSheet(QStringLiteral("color: #1E1D1D; font-size: 16px; font-weight: 600;"));
    cardColumn->addWidget(cardTitle);
    auto *area = new QWidget;
    area->setObjectName(QStringLiteral("imagePrintUploadArea"));
    area->setAttribute(Qt::WA_StyledBackground);
    area->setStyleSheet(QStringLiteral("#imagePrintUploadArea { background: #F0F2F5; border-radius: 10px; }"));
    area->setCursor(Qt::PointingHandCursor);
    area->installEventFilter(this);
    auto *stack = new QStackedLayout(area);
    _emptyHint = new QWidget;
    auto *hint = new QVBoxLayout(_emptyHint);
    hint->setContentsMargins(8, 0, 8, 0);
    hint->addStretch(1);
    auto *dragImage = new QLabel;
    dragImage->setPixmap(imagePrintPixmap(ImagePrintIcon::DragImage, QColor(0xFF8A8F99), 44));
    dragImage->setAlignment(Qt::AlignCenter);
    auto *dragHint = new QLabel(trKey(QStringLiteral("image_print_upload_drag_hint")));
    dragHint->setAlignment(Qt::AlignCenter);
    dragHint->setStyleSheet(QStringLiteral("color: #1E1D1D; font-size: 14px;"));
    auto *subHint = new QLabel(trKey(QStringLiteral("image_print_upload_subhint")));
    subHint->setAlignment(Qt::AlignCenter);
    subHint->setStyleSheet(QStringLiteral("color: #999999; font-size: 12px;"));
    for (QLabel *label : {dragImage, dragHint, subHint}) {
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        hint->addWidget(label);
    }
    hint->addStretch(1);
    _preview = new TightCropDashPreview(_pictures);
    _preview->setAttribute(Qt::WA_TransparentForMouseEvents);
    stack->addWidget(_emptyHint);
    stack->addWidget(_preview);
    cardColumn->addWidget(area, 1);
    column->addWidget(card(_uploadCard), 1);

    _footer = new QWidget;
    _footer->setObjectName(QStringLiteral("imagePrintFooter"));
    _footer->setFixedHeight(footerHeight);
    auto *footerColumn = new QVBoxLayout(_footer);
    footerColumn->setContentsMargins(12, 10, 12, 6);
    footerColumn->setSpacing(7);
    _pageStatus = new QLabel;
    _pageStatus->setStyleSheet(QStringLiteral("color: #4B5563; font-size: 12px;"));
    footerColumn->addWidget(_pageStatus);
    _thumbStrip = new ImageThumbStrip(_pictures, {[this](int index) {
                                                      _list.select(index);
                                                      _sync();
                                                  },
                                                  [this](int index) {
                                                      _list.removeAt(index);
                                                      _sync();
                                                  },
                                                  [this](int from, int to) {
                                                      _list.reorder(from, to);
                                                      _sync();
                                                  }});
    _thumbScroll = new QScrollArea;
    _thumbScroll->setWidget(_thumbStrip);
    _thumbScroll->setFrameShape(QFrame::NoFrame);
    _thumbScroll->viewport()->setAutoFillBackground(false);
    _thumbStrip->setAutoFillBackground(false);
    _thumbScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _thumbScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    _thumbScroll->horizontalScrollBar()->setStyleSheet(
        QStringLiteral("QScrollBar:horizontal { height: 6px; background: transparent; }"
                       "QScrollBar::handle:horizontal { background: #C8CDD3; border-radius: 3px; min-width: 20px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; }"));
    footerColumn->addWidget(_thumbScroll, 1);
    column->addWidget(card(_footer));
    return _rightColumn;
}

QAbstractButton *ImagePrintHomeContent::segment(const QString &key) const
{
    for (QAbstractButton *button : _scaleSegments + _dirSegments)
        if (button->objectName() == key)
            return button;
    return nullptr;
}

void ImagePrintHomeContent::_sync()
{
    const PickedSlot *selected = _list.selectedSlot();
    const bool hasImage = _list.hasImage();
    const QString name = selected ? selected->ref.displayName : QString();
    _pickLabel->setToolTip(name);
    restyle(_pickLabel, QStringLiteral("background: #F5F7F9; border-radius: 4px; padding: 0 12px; color: %1;")
                            .arg(name.isEmpty() ? "#999999" : "#1E1D1D"));
    _cropTile->setEnabled(hasImage);
    _addTextTile->setEnabled(hasImage);
    const bool scaleEqual = selected ? selected->scaleEqual : true;
    const int dirIndex = selected ? selected->dirIndex : 0;
    for (int i = 0; i < _scaleSegments.size(); ++i)
        showSegmentState(_scaleSegments[i], scaleSegments[i].icon, (i == 0) == scaleEqual);
    for (int i = 0; i < _dirSegments.size(); ++i)
        showSegmentState(_dirSegments[i], dirSegments[i].icon, i == dirIndex);

    _paperDropdown->setValue(_paperKind);
    _sizeDropdown->setItems(sizeItems(_paperKind));
    _sizeDropdown->setValue(_sizeId);
    _widthBox->setText(imagePrintWidthDigits(_paperKind, _sizeId) + QStringLiteral("  ")
                       + trKey(QStringLiteral("image_print_mm")));

    _rangeStart->setText(_list.rangeStartText());
    _rangeEnd->setText(_list.rangeEndText());
    _copiesBox->setText(_list.copiesText());
    _rangeStart->setBoxEnabled(hasImage);
    _rangeEnd->setBoxEnabled(hasImage);
    _printButton->setEnabled(hasImage);
    _printButton->setCursor(hasImage ? Qt::PointingHandCursor : Qt::ArrowCursor);
    restyle(_printButton,
            hasImage
                ? QStringLiteral("QPushButton { background: #0670E8; color: white; border: none; border-radius: 3px;"
                                 " font-size: 16px; }")
                : QStringLiteral("QPushButton { background: #F0F2F5; color: #999999; border: none; border-radius: 3px;"
                                 " font-size: 16px; }"));

    restyle(_uploadCard, QStringLiteral("#imagePrintUploadCard { background: white; border-radius: 8px;"
                                        " border: 1px solid %1; }")
                             .arg(_dropHovering ? "rgba(6, 112, 232, 115)" : "transparent"));
    static_cast<QStackedLayout *>(_preview->parentWidget()->layout())
        ->setCurrentWidget(hasImage ? static_cast<QWidget *>(_preview) : _emptyHint);
    if (selected)
        _preview->show(*selected);
    // A roll page is as long as the selected picture at the roll's width.
    _rollHeightMm = _paperKind == rollPaperKind && selected && selected->ref.pixelSize.isValid()
                        ? rollPageHeightMm(imagePrintPageWidthMm(_paperKind, _sizeId), selected->ref.pixelSize)
                        : std::nullopt;
    _heightBox->setText(heightDigitsForDisplay(_paperKind, _sizeId, _rollHeightMm) + QStringLiteral("  ")
                        + trKey(QStringLiteral("image_print_mm")));
    _footer->setVisible(hasImage);
    _pageStatus->setText(trKey(QStringLiteral("image_print_page_status_fmt"),
                               {{"cur", _list.effectiveThumbIndex() + 1}, {"total", int(_list.slots().size())}}));
    QSet<QString> listed;
    for (const PickedSlot &slot : _list.slots())
        listed.insert(slot.refKey());
    _pictures.keepOnly(listed);
    _syncSizes();
    _syncPrinterRow();
}

void ImagePrintHomeContent::_syncSizes()
{
    const PickedSlot *selected = _list.selectedSlot();
    const QString name = selected ? selected->ref.displayName : QString();
    const QString shown = name.isEmpty() ? trKey(QStringLiteral("image_print_add_file")) : name;
    _pickLabel->setText(
        _pickLabel->fontMetrics().elidedText(shown, Qt::ElideRight, std::max(40, _pickLabel->width() - 24)));
    _thumbStrip->show(_list.slots(), _list.effectiveThumbIndex(), std::max(30, _thumbScroll->viewport()->height()));
}

void ImagePrintHomeContent::_syncPrinterRow()
{
    _printerSpinner->setVisible(_loadingPrinters);
    _printerPlaceholder->setVisible(!_loadingPrinters && _printers.isEmpty());
    _printerDropdown->setVisible(!_loadingPrinters && !_printers.isEmpty());
    _settingsLink->setVisible(!_loadingPrinters);
    if (!_printers.isEmpty()) {
        const PrinterFieldChoice choice = printerFieldChoice(_printers, _selectedPrinter);
        if (choice.chooseFirst)
            _selectedPrinter = _printers.first();
        QList<FadeDropdownItem> items;
        for (const PrinterRecord &printer : _printers)
            items.append(FadeDropdownItem::same(printer.name));
        _printerDropdown->setItems(items);
        _printerDropdown->setValue(choice.shownName);
    }
    const bool linkEnabled = _selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter);
    _settingsLink->setEnabled(linkEnabled);
    restyle(_settingsLink, QStringLiteral("QPushButton { background: white; border: 1px solid #0670E8;"
                                          " border-radius: 4px; padding: 0 10px; color: %1; }")
                               .arg(linkEnabled ? "#0670E8" : "#999999"));
}

void ImagePrintHomeContent::_loadPrinters()
{
    // The spinner turns until the printers arrive; the screen takes input meanwhile.
    loadPrinterListInBackground(_service, _ownedService, this, [this](const LoadedPrinterList &loaded) {
        _printers = loaded.printers;
        _selectedPrinter = loaded.chosen;
        _loadingPrinters = false;
        _syncPrinterRow();
    });
}

void ImagePrintHomeContent::_setPaperKind(const QString &kind)
{
    if (kind.isEmpty() || kind == _paperKind)
        return;
    _paperKind = kind;
    _sizeId = imagePrintSizeIds(kind).first();
    _sync();
}

void ImagePrintHomeContent::_setSizeId(const QString &id)
{
    if (id.isEmpty() || id == _sizeId)
        return;
    _sizeId = id;
    _sync();
}

void ImagePrintHomeContent::addPictures(const QList<PickedImageRef> &refs)
{
    _list.mergePicked(withHeaderSizes(refs));
    _sync();
}

void ImagePrintHomeContent::replacePicture(int index, const PickedImageRef &expected, const PickedImageRef &picture)
{
    if (!_list.replacePicture(index, expected, withHeaderSizes({picture}).first()))
        return;
    _sync();
}

void ImagePrintHomeContent::replaceByTiles(int index, const PickedImageRef &expected,
                                           const QList<PickedImageRef> &tiles)
{
    if (!_list.replaceByTiles(index, expected, withHeaderSizes(tiles)))
        return;
    _sync();
}

void ImagePrintHomeContent::_addDropped(const QList<QUrl> &urls)
{
    // A dropped disk takes a while to walk: the window stays live meanwhile, and a screen gone by then (with
    // its watcher) takes nothing.
    auto *walk = new QFutureWatcher<DroppedPictures>(this);
    connect(walk, &QFutureWatcher<DroppedPictures>::finished, this, [this, walk] {
        walk->deleteLater();
        const DroppedPictures dropped = walk->result();
        if (!dropped.pictures.isEmpty())
            addPictures(dropped.pictures);
        if (dropped.stoppedAtBound)
            Toast::showOver(this, trKey(QStringLiteral("image_print_drop_limit"), {{"count", droppedPicturesBound}}));
    });
    walk->setFuture(QtConcurrent::run([urls] { return collectDroppedPictures(urls); }));
}

void ImagePrintHomeContent::_pickWithSystemDialog()
{
    const QPointer<ImagePrintHomeContent> alive(this);
    const QList<PickedImageSource> picked = FilePickerHelper::pickImagesSourcesAndNames();
    if (!alive || picked.isEmpty())
        return;
    QList<PickedImageRef> refs;
    for (const PickedImageSource &source : picked)
        refs.append({source.source, source.name});
    addPictures(refs);
}

bool ImagePrintHomeContent::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _rightColumn) {
        switch (event->type()) {
        case QEvent::DragEnter: {
            auto *drag = static_cast<QDragEnterEvent *>(event);
            if (drag->mimeData()->hasUrls()) {
                drag->acceptProposedAction();
                _dropHovering = true;
                _sync();
            }
            return true;
        }
        case QEvent::DragMove: static_cast<QDragMoveEvent *>(event)->acceptProposedAction(); return true;
        case QEvent::DragLeave:
            _dropHovering = false;
            _sync();
            return true;
        case QEvent::Drop: {
            auto *drop = static_cast<QDropEvent *>(event);
            drop->acceptProposedAction();
            _dropHovering = false;
            _sync();
            _addDropped(drop->mimeData()->urls());
            return true;
        }
        default: break;
        }
    } else if (event->type() == QEvent::MouseButtonRelease && watched->objectName() == "imagePrintUploadArea") {
        _pickWithSystemDialog();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void ImagePrintHomeContent::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The strip's height follows the footer's layout, known only after it ran.
    programTimers().schedule(0, this, [this] { _syncSizes(); });
}

void ImagePrintHomeContent::_print()
{
    if (!_list.hasImage() || _printing)
        return;
    _printing = true;
    _list.setRangeStartText(_rangeStart->text());
    _list.setRangeEndText(_rangeEnd->text());
    _list.setCopiesText(_copiesBox->text());
    _list.commitRangeTexts();
    _list.commitCopiesText();
    _sync();
    const int count = int(_list.slots().size());
    const int start = std::clamp(_list.printRangeStart(), 1, count);
    const int end = std::clamp(_list.printRangeEnd(), start, count);
    QPointer<LoadingOverlay> spinner = LoadingOverlay::showOver(this);
    programTimers().schedule(0, this, [this, spinner, start, end] {
        const auto fail = [this, spinner] {
            if (spinner)
                spinner->finish();
            Toast::showOver(this, trKey(QStringLiteral("print_failed")));
            _printing = false;
        };
        ImagePrintDocument document;
        try {
            const QList<ImagePrintPage> pages = collectImagePrintPages(_list.slots(), start, end);
            if (pages.isEmpty())
                return fail();
            document = buildImagePrintDocument(_paperKind, _sizeId, pages);
        } catch (const std::exception &) {
            return fail();
        }
        if (spinner)
            spinner->finish();
        const QPointer<ImagePrintHomeContent> alive(this);
        try {
            runImagePrintDispatch(_service, _printers, _list.copies(), imagePrintJobName(_list.slots(), start),
                                  document.pdf, _selectedPrinter, document.formats.first());
        } catch (const std::exception &) {
            if (alive)
                Toast::showOver(this, trKey(QStringLiteral("print_failed")));
        }
        if (alive)
            _printing = false;
    });
}

void ImagePrintHomeContent::_openCropDialog()
{
    const PickedSlot *selected = _list.selectedSlot();
    if (!selected)
        return;
    const int index = _list.effectiveThumbIndex();
    const PickedImageRef ref = selected->ref;
    const QPointer<ImagePrintHomeContent> alive(this);
    ImageCropSplitDialog::open(
        this, ref,
        [alive, index, ref](const PickedImageRef &picture) {
            if (alive)
                alive->replacePicture(index, ref, picture);
        },
        [alive, index, ref](const QList<PickedImageRef> &tiles) {
            if (alive)
                alive->replaceByTiles(index, ref, tiles);
        });
}

void ImagePrintHomeContent::_openAddTextDialog()
{
    const PickedSlot *selected = _list.selectedSlot();
    if (!selected)
        return;
    const int index = _list.effectiveThumbIndex();
    const PickedImageRef ref = selected->ref;
    const QPointer<ImagePrintHomeContent> alive(this);
    ImageAddTextDialog::open(this, ref, [alive, index, ref](const std::optional<ImageCaption> &caption) {
        if (!alive || !caption)
            return;
        const std::optional<QByteArray> png = composeImageWithTextPng(ref.filePath, *caption);
        if (!png)
            return;
        if (const std::optional<QString> path = EditedImageStore::storeCropped(*png))
            alive->replacePicture(index, ref, {*path, ref.displayName});
    });
}
