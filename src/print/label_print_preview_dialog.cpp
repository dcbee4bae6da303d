#include "print/label_print_preview_dialog.h"

#include "forms/fade_dropdown.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/map_readers.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "print/label_print_confirm.h"
#include "print/label_print_preview_view.h"
#include "print/open_printer_settings_io.h"
#include "print/printer_list_top_hint.h"
#include "print/qb_printer_list_hint.h"

#include <QButtonGroup>
#include <QDebug>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QColor kAccent(0x06, 0x70, 0xE8);
constexpr int kSliderSteps = 100; // slider positions per unit of content scale

QFont pixelFont(int pixels, bool bold = false)
{
    QFont font;
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QLabel *caption(const QString &key, QWidget *parent)
{
    auto *label = new QLabel(trKey(key), parent);
    label->setFont(pixelFont(12));
    label->setStyleSheet(QStringLiteral("color: #333;"));
    return label;
}

QLineEdit *smallField(const QString &name, const QString &text, QWidget *parent)
{
    auto *field = new QLineEdit(text, parent);
    field->setObjectName(name);
    field->setFixedHeight(30);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMinimumWidth(30);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #DCDFE6; border-radius: 5px;"
                                        " padding: 0 6px; }"));
    return field;
}

// Children side by side (equal shares) or one under the other.
QWidget *box(QBoxLayout::Direction direction, QWidget *parent, std::initializer_list<QWidget *> children, int spacing)
{
    auto *holder = new QWidget(parent);
    auto *layout = new QBoxLayout(direction, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children)
        layout->addWidget(child, direction == QBoxLayout::LeftToRight ? 1 : 0);
    return holder;
}

QWidget *column(QWidget *parent, std::initializer_list<QWidget *> children)
{
    return box(QBoxLayout::TopToBottom, parent, children, 6);
}

QWidget *row(QWidget *parent, std::initializer_list<QWidget *> children, int spacing = 8)
{
    return box(QBoxLayout::LeftToRight, parent, children, spacing);
}

QList<FadeDropdownItem> levelItems()
{
    return FadeDropdownItem::fromStrings(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
}

QToolButton *roundIconButton(const QString &name, const QString &glyph, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(glyph);
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: 16px; background: white; border: 1px solid #DCDFE6;"
                       " font-size: 16px; }"));
    return button;
}

} // namespace

LabelPrintPreviewDialog::LabelPrintPreviewDialog(const QByteArray &pdfBytes, const Json &labelData,
                                                 const QString &labelName, PrintingService &service, QWidget *parent,
                                                 std::unique_ptr<PrintingService> ownedService)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), _pdfBytes(pdfBytes), _labelData(labelData),
      _labelName(labelName), _ownedService(std::move(ownedService)), _service(service)
{
    setObjectName(QStringLiteral("label_print_preview"));
    setWindowTitle(labelName);
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(782, 530);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildTitleBar());
    _hintSlot = new QVBoxLayout;
    layout->addLayout(_hintSlot);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    body->addWidget(_buildSettingsPanel());
    auto *divider = new QFrame(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: #E5E7EB;"));
    body->addWidget(divider);
    body->addWidget(_buildPreviewSide(), 1);
    layout->addLayout(body, 1);

    _syncPrinterField();
    _syncPreview();
    programTimers().schedule(0, this, [this] {
        _loadPrinters();
        _renderPreviewPages();
    });
}

LabelPrintPreviewDialog::~LabelPrintPreviewDialog() = default;

void LabelPrintPreviewDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), 10, 10);
}

QWidget *LabelPrintPreviewDialog::_buildTitleBar()
{
    auto *bar = new QWidget(this);
    bar->setFixedHeight(42);
    bar->setObjectName(QStringLiteral("print_preview_title_bar"));
    bar->setStyleSheet(QStringLiteral("#print_preview_title_bar { border-bottom: 1px solid #E5E7EB; }"));
    bar->setAttribute(Qt::WA_StyledBackground);
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(16, 0, 10, 0);
    auto *title = new QLabel(trKey(QStringLiteral("print_preview_title")), bar);
    title->setFont(pixelFont(15, true));
    layout->addWidget(title, 1);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("print_preview_close"));
    close->setText(QStringLiteral("✕"));
    close->setAutoRaise(true);
    close->setFont(pixelFont(16));
    close->setCursor(Qt::PointingHandCursor);
    connect(close, &QToolButton::clicked, this, &QDialog::reject);
    layout->addWidget(close);
    _close = close;
    return bar;
}

QWidget *LabelPrintPreviewDialog::_seg2(const QString &first, const QString &second, QAbstractButton **buttons,
                                        std::function<void(int)> onChanged)
{
    auto *shell = new QWidget(this);
    shell->setFixedHeight(30);
    shell->setObjectName(QStringLiteral("seg2"));
    shell->setAttribute(Qt::WA_StyledBackground);
    shell->setStyleSheet(
        QStringLiteral("#seg2 { background: #F0F2F5; border-radius: 5px; }"
                       "QPushButton { border: none; border-radius: 4px; color: #555; background: transparent; }"
                       "QPushButton:checked { background: white; color: %1; }")
            .arg(kAccent.name()));
    auto *layout = new QHBoxLayout(shell);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    auto *group = new QButtonGroup(shell);
    const QString keys[2] = {first, second};
    for (int choice = 0; choice < 2; ++choice) {
        auto *button = new QPushButton(trKey(keys[choice]), shell);
        button->setObjectName(keys[choice]);
        button->setCheckable(true);
        button->setChecked(choice == 0);
        button->setFont(pixelFont(12));
        button->setMinimumWidth(0);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        group->addButton(button, choice);
        layout->addWidget(button, 1);
        buttons[choice] = button;
    }
    connect(group, &QButtonGroup::idClicked, shell, std::move(onChanged));
    return shell;
}

QWidget *LabelPrintPreviewDialog::_printerRow()
{
    auto *box = new QWidget(this);
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    _printerField = new QStackedWidget(box);
    auto *placeholder = new QLabel(trKey(QStringLiteral("print_preview_printer_placeholder")), _printerField);
    placeholder->setFixedHeight(30);
    placeholder->setStyleSheet(
        QStringLiteral("QLabel { background: white; border: 1px solid #DCDFE6; border-radius: 5px;"
                       " padding: 0 8px; color: #999; }"));
    auto *placeholderRow = new QHBoxLayout(placeholder);
    placeholderRow->setContentsMargins(0, 0, 8, 0);
    placeholderRow->addStretch(1);
    auto *spinner = new QProgressBar(placeholder);
    spinner->setObjectName(QStringLiteral("print_printers_loading"));
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(36, 4);
    placeholderRow->addWidget(spinner, 0, Qt::AlignVCenter);
    _printersSpinner = spinner;
    _printerField->addWidget(placeholder);
    _printerDropdown = new FadeDropdown(
        QString(), {}, [this](const QString &name) { _choosePrinterNamed(name); }, 30, _printerField);
    _printerDropdown->setObjectName(QStringLiteral("print_printer_dropdown"));
    _printerField->addWidget(_printerDropdown);
    _printerField->setFixedHeight(30);
    _printerField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(_printerField, 1);
    auto *link = new QPushButton(trKey(QStringLiteral("printer_settings_link")), box);
    link->setObjectName(QStringLiteral("printer_settings_link"));
    link->setFlat(true);
    link->setFont(pixelFont(12));
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; } QPushButton:disabled { color: #AAA; }")
                            .arg(kAccent.name()));
    connect(link, &QPushButton::clicked, this, &LabelPrintPreviewDialog::_openPrinterPrintingPreferences);
    layout->addWidget(link);
    _printerSettingsLink = link;
    return box;
}

QWidget *LabelPrintPreviewDialog::_buildSettingsPanel()
{
    auto *panel = new QWidget(this);
    panel->setFixedWidth(302);
    panel->setObjectName(QStringLiteral("print_settings_side"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(
        QStringLiteral("#print_settings_side { background: white; border-bottom-left-radius: 10px; }"));
    auto *outer = new QVBoxLayout(panel);
    outer->setContentsMargins(0, 0, 0, 16);
    auto *scroll = new QScrollArea(panel);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("print_settings_panel"));
    content->setStyleSheet(QStringLiteral("#print_settings_panel { background: white; }"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 8);
    layout->setSpacing(12);

    auto *heading = new QLabel(trKey(QStringLiteral("print_settings")), content);
    heading->setFont(pixelFont(14, true));
    layout->addWidget(heading);
    layout->addWidget(column(content, {caption(QStringLiteral("print_settings_printer"), content), _printerRow()}));

    const auto storeLevel = [](QString &target, FadeDropdown *&dropdown) {
        return [&target, &dropdown](const QString &value) {
            if (value.isEmpty())
                return;
            target = value;
            dropdown->setValue(value);
        };
    };
    _densityDropdown = new FadeDropdown(_density, levelItems(), storeLevel(_density, _densityDropdown), 30, content);
    _densityDropdown->setObjectName(QStringLiteral("print_density"));
    _speedDropdown = new FadeDropdown(_speed, levelItems(), storeLevel(_speed, _speedDropdown), 30, content);
    _speedDropdown->setObjectName(QStringLiteral("print_speed"));
    for (FadeDropdown *dropdown : {_densityDropdown, _speedDropdown})
        dropdown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    _copies = smallField(QStringLiteral("print_copies"), QStringLiteral("1"), content);
    layout->addWidget(
        row(content, {column(content, {caption(QStringLiteral("print_density"), content), _densityDropdown}),
                      column(content, {caption(QStringLiteral("print_speed"), content), _speedDropdown}),
                      column(content, {caption(QStringLiteral("print_copies"), content), _copies})}));

    layout->addWidget(
        column(content, {caption(QStringLiteral("print_orientation"), content),
                         _seg2(QStringLiteral("orientation_portrait"), QStringLiteral("orientation_landscape"),
                               _orientationButtons, [this](int orientation) {
                                   _orientation = orientation;
                                   _previewZoomReset();
                                   _syncPreview();
                               })}));
    layout->addWidget(column(content, {caption(QStringLiteral("page_layout"), content),
                                       _seg2(QStringLiteral("layout_adaptive"), QStringLiteral("layout_custom"),
                                             _layoutButtons, [this](int layout) { _onPageLayoutChanged(layout); })}));

    _scaleSlider = new QSlider(Qt::Horizontal, content);
    _scaleSlider->setObjectName(QStringLiteral("custom_element_scale"));
    _scaleSlider->setRange(qRound(0.3 * kSliderSteps), 2 * kSliderSteps);
    _scaleSlider->setValue(kSliderSteps);
    connect(_scaleSlider, &QSlider::valueChanged, this,
            [this](int position) { _onCustomElementScaleChanged(double(position) / kSliderSteps); });
    _scaleRow = _scaleSlider;
    _scaleRow->setVisible(false);
    layout->addWidget(_scaleRow);

    const auto mmField = [content](QLineEdit *field) {
        auto *box = row(content, {field}, 4);
        auto *unit = new QLabel(QStringLiteral("mm"), box);
        unit->setFont(pixelFont(12));
        box->layout()->addWidget(unit);
        return box;
    };
    _hOffset = smallField(QStringLiteral("horizontal_offset"), QStringLiteral("0"), content);
    _vOffset = smallField(QStringLiteral("vertical_offset"), QStringLiteral("0"), content);
    layout->addWidget(
        row(content, {column(content, {caption(QStringLiteral("horizontal_offset"), content), mmField(_hOffset)}),
                      column(content, {caption(QStringLiteral("vertical_offset"), content), mmField(_vOffset)})}));
    layout->addStretch(1);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);

    _confirm = new QPushButton(trKey(QStringLiteral("print_confirm")), panel);
    _confirm->setObjectName(QStringLiteral("print_confirm"));
    _confirm->setFixedSize(270, 32);
    _confirm->setCursor(Qt::PointingHandCursor);
    _confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 5px; }"
                       "QPushButton:disabled { background: #8DB8F2; }")
            .arg(kAccent.name()));
    connect(_confirm, &QPushButton::clicked, this, &LabelPrintPreviewDialog::_onConfirmPrint);
    outer->addWidget(_confirm, 0, Qt::AlignHCenter);
    return panel;
}

QWidget *LabelPrintPreviewDialog::_buildPreviewSide()
{
    auto *side = new QWidget(this);
    auto *layout = new QVBoxLayout(side);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);

    const QString colon = QStringLiteral("：");
    const auto whole = [](double value) { return QString::number(std::llround(value)); };
    auto *info = new QLabel(side);
    info->setObjectName(QStringLiteral("label_info"));
    info->setTextFormat(Qt::PlainText);
    QString columnsText;
    QString specText;
    // The preview PDF was built from this map, so its keys read; the lines stay empty when they do not.
    guardedLabelStep(QStringLiteral("LabelPrintPreview"), QStringLiteral("label info"), [&] {
        specText = whole(readNumber(_labelData, "width", 40)) + QStringLiteral("×")
                   + whole(readNumber(_labelData, "height", 30)) + QStringLiteral("mm");
        columnsText = trKey(QStringLiteral("print_preview_columns")) + colon + QString::number(labelColumns(_labelData))
                      + QStringLiteral("     ") + trKey(QStringLiteral("print_preview_col_spacing")) + colon
                      + QString::number(labelColumnSpacingMm(_labelData)) + QStringLiteral("mm");
    });
    info->setText(trKey(QStringLiteral("label_info")) + QLatin1Char('\n') + trKey(QStringLiteral("print_preview_name"))
                  + colon + _labelName + QLatin1Char('\n') + trKey(QStringLiteral("print_preview_spec")) + colon
                  + specText + QLatin1Char('\n') + columnsText);
    info->setFont(pixelFont(12));
    info->setStyleSheet(QStringLiteral("QLabel { background: #F7F8FA; border-radius: 6px; padding: 8px; }"));
    layout->addWidget(info);

    auto *header = new QHBoxLayout;
    auto *section = new QLabel(trKey(QStringLiteral("label_preview_section")), side);
    section->setFont(pixelFont(13, true));
    header->addWidget(section, 1);
    _zoomOut = roundIconButton(QStringLiteral("preview_zoom_out"), QStringLiteral("−"), side);
    _zoomIn = roundIconButton(QStringLiteral("preview_zoom_in"), QStringLiteral("+"), side);
    _zoomReset = roundIconButton(QStringLiteral("preview_zoom_reset"), QStringLiteral("⟲"), side);
    header->setSpacing(8);
    header->addWidget(_zoomOut);
    header->addWidget(_zoomIn);
    header->addWidget(_zoomReset);
    connect(_zoomOut, &QToolButton::clicked, this, &LabelPrintPreviewDialog::_previewZoomOut);
    connect(_zoomIn, &QToolButton::clicked, this, &LabelPrintPreviewDialog::_previewZoomIn);
    connect(_zoomReset, &QToolButton::clicked, this, &LabelPrintPreviewDialog::_previewZoomReset);
    layout->addLayout(header);

    _preview = new LabelPrintPreviewView(side);
    layout->addWidget(_preview, 1);
    return side;
}

void LabelPrintPreviewDialog::_loadPrinters()
{
    // The spinner turns until the printers arrive; the dialog takes input meanwhile.
    loadPrinterListInBackground(_service, _ownedService, this, [this](const LoadedPrinterList &loaded) {
        _printersLoading = false;
        _printers = loaded.printers;
        _selectedPrinter = loaded.chosen;
        _showPrinterListHint = loaded.hintWanted;
        _syncPrinterField();
        _syncHintBar();
    });
}

void LabelPrintPreviewDialog::_renderPreviewPages()
{
    QList<QImage> pages;
    try {
        _service.rasterisePdf(_pdfBytes, previewDpiForLabelData(_labelData), std::nullopt,
                              [&pages](const QImage &page) {
                                  pages.append(page);
                                  return true;
                              });
    } catch (const std::exception &error) {
        qWarning().noquote() << "[LabelPrintPreview] the preview pages cannot be rendered:" << error.what();
    }
    _preview->setPages(pages);
}

void LabelPrintPreviewDialog::_syncPrinterField()
{
    const PrinterFieldChoice choice = printerFieldChoice(_printers, _selectedPrinter);
    _printerField->setCurrentIndex(_printers.isEmpty() ? 0 : 1);
    _printersSpinner->setVisible(_printersLoading);
    QList<FadeDropdownItem> items;
    for (const PrinterRecord &printer : _printers)
        items.append(FadeDropdownItem::same(printer.name));
    _printerDropdown->setItems(items);
    _printerDropdown->setValue(choice.shownName);
    _printerSettingsLink->setEnabled(_selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter));
    if (choice.chooseFirst)
        programTimers().schedule(0, this, [this] {
            if (printerFieldChoice(_printers, _selectedPrinter).chooseFirst) {
                _selectedPrinter = _printers.first();
                _syncPrinterField();
            }
        });
}

void LabelPrintPreviewDialog::_choosePrinterNamed(const QString &name)
{
    if (const std::optional<PrinterRecord> printer = printerNamed(_printers, name))
        _selectedPrinter = printer;
    _syncPrinterField();
}

void LabelPrintPreviewDialog::_syncHintBar()
{
    const bool shown = _showPrinterListHint && !printerListHintDismissed();
    if (shown && !_hintBar) {
        _hintBar = new PrinterListTopHintBar([this] { _dismissPrinterListHint(); }, false, this);
        _hintBar->setObjectName(QStringLiteral("printer_list_hint"));
        _hintSlot->addWidget(_hintBar);
        _hintBar->show();
    } else if (!shown && _hintBar) {
        _hintBar->hide();
        _hintBar->deleteLater();
        _hintBar = nullptr;
    }
}

void LabelPrintPreviewDialog::_syncPreview()
{
    _preview->setLandscape(_orientation == 1);
    if (_pageLayout != 1) {
        _preview->setCustomLabel(std::nullopt);
        return;
    }
    Json shown = _labelData;
    shown["hOffset"] = 0.0;
    shown["vOffset"] = 0.0;
    writeNumber(shown, "elementContentScale", _customElementScale);
    _preview->setCustomLabel(shown);
}

void LabelPrintPreviewDialog::_onPageLayoutChanged(int layout)
{
    _pageLayout = layout;
    _scaleRow->setVisible(layout == 1);
    _syncPreview();
}

void LabelPrintPreviewDialog::_onCustomElementScaleChanged(double scale)
{
    _customElementScale = scale;
    _syncPreview();
}

void LabelPrintPreviewDialog::_dismissPrinterListHint()
{
    dismissPrinterListHintForGood();
    _showPrinterListHint = false;
    _syncHintBar();
}

void LabelPrintPreviewDialog::_previewZoomIn()
{
    _preview->setPreviewTransform(previewZoomed(_preview->previewTransform(), kPreviewZoomStep));
}

void LabelPrintPreviewDialog::_previewZoomOut()
{
    _preview->setPreviewTransform(previewZoomed(_preview->previewTransform(), 1 / kPreviewZoomStep));
}

void LabelPrintPreviewDialog::_previewZoomReset()
{
    _preview->setPreviewTransform(QTransform());
}

void LabelPrintPreviewDialog::_openPrinterPrintingPreferences()
{
    if (_selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter))
        openPrinterPrintingPreferences(_selectedPrinter->name);
}

// One confirmation at a time: the button stays disabled until it ends, so a double click prints once.
// The job starts after the next frame, which shows the disabled button first.
void LabelPrintPreviewDialog::_onConfirmPrint()
{
    if (_confirming)
        return;
    _confirming = true;
    _confirm->setEnabled(false);
    programTimers().schedule(0, this, [this] { _runConfirmation(); });
}

void LabelPrintPreviewDialog::_runConfirmation()
{
    LabelPrintSettings settings;
    settings.labelData = _labelData;
    settings.labelName = _labelName;
    settings.printers = _printers;
    settings.printer = _selectedPrinter;
    settings.copiesText = _copies->text();
    settings.hOffsetText = _hOffset->text();
    settings.vOffsetText = _vOffset->text();
    settings.landscape = _orientation == 1;
    settings.customLayout = _pageLayout == 1;
    settings.customElementScale = _customElementScale;

    const QPointer<LabelPrintPreviewDialog> self(this);
    const auto stillOpen = [self] { return self && self->isVisible(); };
    bool printed = false;
    try {
        printed = confirmLabelPrint(_service, settings, stillOpen);
    } catch (const std::exception &error) {
        qWarning().noquote() << "[LabelPrintConfirm] the print failed:" << error.what();
    }
    if (!self)
        return;
    _confirming = false;
    _confirm->setEnabled(true);
    if (printed && isVisible())
        accept();
}
