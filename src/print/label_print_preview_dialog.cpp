#include "print/label_print_preview_dialog.h"

#include "forms/button_busy_sign.h"
#include "forms/enter_key.h"
#include "forms/pixel_text.h"
#include "model/label_guard.h"
#include "model/map_readers.h"
#include "platform/timer_scheduler.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "print/label_export_error.h"
#include "print/print_log.h"
#include "print/label_pdf_capture.h"
#include "print/label_print_preview_view.h"
#include "print/pdf_rasteriser.h"
#include "print/open_printer_settings_io.h"
#include "print/print_work_in_background.h"
#include "print/printer_list_top_hint.h"
#include "print/qb_printer_list_hint.h"

#include <QDebug>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

namespace {

// A sentence of why a print failed stays long enough to be read.
constexpr std::chrono::milliseconds kPrintFailureToastTime{6000};

} // namespace

LabelPrintPreviewDialog::LabelPrintPreviewDialog(const Json &labelData, const QString &labelName,
                                                 std::shared_ptr<PrintingService> service, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), _labelData(labelData), _labelName(labelName),
      _service(std::move(service))
{
    setObjectName(QStringLiteral("label_print_preview"));
    setWindowTitle(labelName);
    setModal(true);
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(782, 530);
    // On X a translucent window needs a compositing manager; without one it is opaque and its corners would be
    // black, so there the corners are cut by a mask as well.
    if (QGuiApplication::platformName() == QLatin1String("xcb")) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
        setMask(QRegion(corners.toFillPolygon().toPolygon()));
    }

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(_buildTitleBar());
    _hintSlot = new QVBoxLayout;
    layout->addLayout(_hintSlot);
    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    _settings = new LabelPrintSettingsPanel(_settingsHandlers(), this);
    body->addWidget(_settings);
    auto *divider = new QFrame(this);
    divider->setFixedWidth(1);
    divider->setStyleSheet(QStringLiteral("background: #E5E7EB;"));
    body->addWidget(divider);
    _previewSide = new LabelPrintPreviewSide(_labelData, _labelName, this);
    body->addWidget(_previewSide, 1);
    layout->addLayout(body, 1);
    // What a print says lies over the preview, clear of the settings' fields.
    Toast::placeOver(_previewSide);

    // Tab goes down the settings, then the preview's zoom, and ends on Print.
    setTabOrder(zoomResetButton(), confirmButton());
    // The offsets can decide whether the job passes through on the paper as it is.
    for (QLineEdit *offset : {hOffsetInput(), vOffsetInput()})
        connect(offset, &QLineEdit::textChanged, this, &LabelPrintPreviewDialog::_syncPreview);
    _syncPrinterField();
    previewView()->setLoading(true);
    _syncPreview();
    programTimers().schedule(0, this, [this] {
        _loadPrinters();
        _buildPreview();
    });
}

LabelPrintPreviewDialog::~LabelPrintPreviewDialog()
{
    *_shown = false;
}

QAbstractButton *LabelPrintPreviewDialog::confirmButton() const
{
    return _settings->confirmButton();
}

void LabelPrintPreviewDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(rect(), cornerRadius, cornerRadius);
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

LabelPrintSettingsPanel::Handlers LabelPrintPreviewDialog::_settingsHandlers()
{
    return {[this](const QString &name) { _choosePrinterNamed(name); },
            [this] {
                if (_selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter))
                    openPrinterPrintingPreferences(_service, *_selectedPrinter, this);
            },
            [this](int orientation) {
                _orientation = orientation;
                _previewSide->resetZoom();
                _syncPreview();
            },
            [this](int layout) {
                _pageLayout = layout;
                _syncPreview();
            },
            [this](double scale) {
                _customElementScale = scale;
                _syncPreview();
            },
            [this] { _onConfirmPrint(); }};
}

void LabelPrintPreviewDialog::_loadPrinters()
{
    // The spinner turns until the printers arrive; the dialog takes input meanwhile.
    loadPrinterListInBackground(_service, this, [this](const LoadedPrinterList &loaded) {
        _printersLoading = false;
        _printers = loaded.printers;
        _selectedPrinter = loaded.chosen;
        _showPrinterListHint = loaded.hintWanted;
        _syncPrinterField();
        _syncHintBar();
        _loadPaper();
        // Print pressed while they loaded goes now, to the printer the field shows.
        if (std::exchange(_printWhenPrintersLoaded, false))
            _sendPrint();
    });
}

// The preview lies on the chosen printer's paper as the job will, keeping its look until that paper is known; a
// printer chosen meanwhile has its own paper coming.
void LabelPrintPreviewDialog::_loadPaper()
{
    _paperLoading = true;
    const LabelPrintSettings settings = _printSettings();
    runPrintWorkInBackground<std::optional<PdfPageFormat>>(
        _service, this, [settings](PrintingService &service) { return labelPrintPaper(service, settings); },
        [this, printer = settings.printer](std::optional<std::optional<PdfPageFormat>> paper) {
            const auto urlOf = [](const std::optional<PrinterRecord> &record) {
                return record ? record->url : QString();
            };
            if (urlOf(printer) != urlOf(_selectedPrinter))
                return;
            _paper = paper.value_or(std::nullopt);
            _paperLoading = false;
            _syncPreview();
        });
}

namespace {

// The preview as a worker builds it: the label's PDF without its offsets and its pages rendered, or what to say of
// why it cannot be.
struct BuiltPreview {
    QByteArray pdf;
    QList<QImage> pages;
    std::optional<LabelFailureMessage> failure;
};

// The preview's pages are no larger than a view shows them, however long the strip.
constexpr double kLongestPreviewPagePixels = 4096;

double previewRasterDpi(const Json &labelData, const QByteArray &pdf)
{
    double longestPoints = 0;
    for (const QSizeF &page : pdfPagePointSizes(pdf))
        longestPoints = std::max({longestPoints, page.width(), page.height()});
    const double dpi = previewDpiForLabelData(labelData);
    return longestPoints > 0 ? std::min(dpi, kLongestPreviewPagePixels * 72 / longestPoints) : dpi;
}

} // namespace

// Built on a worker, so that the window paints and answers however long the label takes; a dialog closed meanwhile
// drops the result.
void LabelPrintPreviewDialog::_buildPreview()
{
    previewView()->setLoading(true);
    runPrintWorkInBackground<BuiltPreview>(
        _service, this,
        [labelData = _labelData](PrintingService &service) {
            BuiltPreview built;
            try {
                Json previewData = labelData;
                previewData["hOffset"] = 0.0;
                previewData["vOffset"] = 0.0;
                built.pdf = buildLabelPdfBytes(previewData);
            } catch (const std::exception &error) {
                built.failure = labelFailureMessage(QStringLiteral("print_failed"), error);
                return built;
            }
            try {
                service.rasterisePdf(built.pdf, previewRasterDpi(labelData, built.pdf), std::nullopt,
                                     [&built](const QImage &page) {
                                         built.pages.append(page);
                                         return true;
                                     });
            } catch (const std::exception &error) {
                qWarning().noquote() << "[LabelPrintPreview] the preview pages cannot be rendered:" << error.what();
            }
            return built;
        },
        [this](std::optional<BuiltPreview> built) {
            previewView()->setLoading(false);
            if (built && built->failure) {
                if (onPreviewFailed)
                    onPreviewFailed(*built->failure);
                return;
            }
            if (built) {
                _pdfBytes = built->pdf;
                previewView()->setPages(built->pages);
            }
        });
}

bool LabelPrintPreviewDialog::previewLoading() const
{
    return previewView()->loading();
}

void LabelPrintPreviewDialog::_syncPrinterField()
{
    const PrinterFieldChoice choice = printerFieldChoice(_printers, _selectedPrinter);
    _settings->showPrinters(_printersLoading, _printers, choice.shownName,
                            _selectedPrinter && !QbPrinterListHint::isLayoutOnly(_selectedPrinter));
    if (choice.chooseFirst)
        programTimers().schedule(0, this, [this] {
            if (printerFieldChoice(_printers, _selectedPrinter).chooseFirst) {
                _selectedPrinter = _printers.first();
                _syncPrinterField();
                _loadPaper();
            }
        });
}

void LabelPrintPreviewDialog::_choosePrinterNamed(const QString &name)
{
    const std::optional<PrinterRecord> printer = printerNamed(_printers, name);
    const bool changed = printer && (!_selectedPrinter || _selectedPrinter->url != printer->url);
    if (printer)
        _selectedPrinter = printer;
    _syncPrinterField();
    if (changed)
        _loadPaper();
}

void LabelPrintPreviewDialog::_syncHintBar()
{
    const bool shown = _showPrinterListHint && !printerListHintDismissed();
    if (shown && !_hintBar) {
        _hintBar = new PrinterListTopHintBar([this] { _dismissPrinterListHint(); }, false, this);
        _hintBar->setObjectName(QStringLiteral("printer_list_hint"));
        _hintSlot->addWidget(_hintBar);
        // Tab takes the hint where it shows, under the title.
        setTabOrder(_close, _hintBar);
        _hintBar->show();
    } else if (!shown && _hintBar) {
        _hintBar->hide();
        _hintBar->deleteLater();
        _hintBar = nullptr;
    }
}

void LabelPrintPreviewDialog::_syncPreview()
{
    _settings->showCustomScale(_pageLayout == 1);
    // A label the geometry cannot read prints nothing; its preview keeps its last look.
    if (const std::optional<bool> turned =
            guardedLabelStep(QStringLiteral("LabelPrintPreview"), QStringLiteral("orientation"),
                             [this] { return labelPrintLiesTurned(_printSettings(), _paper); }))
        previewView()->setTurned(*turned);
    // On paper of another size the paper shows, with the label where the job lays it.
    if (const std::optional<std::optional<LabelStripOnPaper>> onPaper =
            guardedLabelStep(QStringLiteral("LabelPrintPreview"), QStringLiteral("paper"),
                             [this] { return labelPrintStripOnPaper(_printSettings(), _paper); })) {
        previewView()->setPaper(*onPaper);
    }
    if (_pageLayout != 1) {
        previewView()->setCustomLabel(std::nullopt);
        return;
    }
    Json shown = _labelData;
    shown["hOffset"] = 0.0;
    shown["vOffset"] = 0.0;
    writeNumber(shown, "elementContentScale", _customElementScale);
    previewView()->setCustomLabel(shown);
}

void LabelPrintPreviewDialog::_dismissPrinterListHint()
{
    dismissPrinterListHintForGood();
    _showPrinterListHint = false;
    _syncHintBar();
}

// One confirmation at a time: the button stays disabled, turning, until the printing service has the job or
// failed, so a double click prints once. The job is built and sent on a worker: the dialog keeps answering, and
// one closed meanwhile leaves the job to finish or stop at its next step. A print that fails says why over the
// preview and stays open with its settings; a job a paused printer holds closes the preview and says so over the
// window.
void LabelPrintPreviewDialog::_onConfirmPrint()
{
    if (_confirming)
        return;
    _showConfirming(true);
    // Pressed while the printers load (Enter as the preview opens): the print waits for them, never taking the
    // system print dialog's road of a dialog without printers.
    if (_printersLoading) {
        _printWhenPrintersLoaded = true;
        return;
    }
    _sendPrint();
}

void LabelPrintPreviewDialog::_sendPrint()
{
    const LabelPrintSettings settings = _printSettings();
    runPrintWorkInBackground<PrintOutcome>(
        _service, this,
        [settings, shown = _shown](PrintingService &service) {
            try {
                return confirmLabelPrint(service, settings, [shown] { return shown->load(); });
            } catch (const std::exception &error) {
                const LabelFailureMessage failure = labelFailureMessage(QStringLiteral("print_failed"), error);
                printNoticeLine(QStringLiteral("[LabelPrintConfirm] the job was not built: ") + failure.console);
                return PrintOutcome::failedBecause(failure.toast);
            }
        },
        [this](std::optional<PrintOutcome> outcome) {
            _showConfirming(false);
            const PrintOutcome printed = outcome.value_or(PrintOutcome::failedBecause(trKey(QStringLiteral("print_failed"))));
            if (!printed.reason.isEmpty())
                printNoticeLine(QStringLiteral("[LabelPrintConfirm] ") + printed.reason);
            if (!printed.taken()) {
                if (!printed.reason.isEmpty() && isVisible())
                    Toast::showOver(this, printed.reason, kPrintFailureToastTime);
                return;
            }
            if (!isVisible())
                return;
            if (!printed.reason.isEmpty() && parentWidget())
                Toast::showOver(parentWidget(), printed.reason, kPrintFailureToastTime);
            accept();
        });
}

LabelPrintSettings LabelPrintPreviewDialog::_printSettings() const
{
    LabelPrintSettings settings;
    settings.labelData = _labelData;
    settings.labelName = _labelName;
    settings.printers = _printers;
    settings.printer = _selectedPrinter;
    settings.copiesText = copiesInput()->text();
    settings.hOffsetText = hOffsetInput()->text();
    settings.vOffsetText = vOffsetInput()->text();
    settings.landscape = _orientation == 1;
    settings.customLayout = _pageLayout == 1;
    settings.customElementScale = _customElementScale;
    if (!_paperLoading)
        settings.paper = _paper;
    return settings;
}

void LabelPrintPreviewDialog::_showConfirming(bool confirming)
{
    QPushButton *button = _settings->confirmButton();
    if (confirming)
        _confirmHadFocus = button->hasFocus();
    _confirming = confirming;
    button->setEnabled(!confirming);
    showButtonBusy(button, confirming, trKey(QStringLiteral("print_confirm")), Qt::white);
    // A print that did not go out leaves the user where they pressed it: Enter tries again, never closes.
    if (!confirming && _confirmHadFocus && isVisible())
        button->setFocus(Qt::OtherFocusReason);
}

void LabelPrintPreviewDialog::showEvent(QShowEvent *event)
{
    *_shown = true;
    // The dialog opens on its main button: Enter prints, Tab goes on from the top.
    confirmButton()->setFocus(Qt::ActiveWindowFocusReason);
    QDialog::showEvent(event);
}

void LabelPrintPreviewDialog::hideEvent(QHideEvent *event)
{
    *_shown = false;
    QDialog::hideEvent(event);
}

void LabelPrintPreviewDialog::keyPressEvent(QKeyEvent *event)
{
    // Enter reaches the dialog from a field, or from a button that does not take it itself (the close cross, the
    // links, the zoom buttons): the focused button answers it, Print only from a field.
    if (isDialogEnter(*event)) {
        if (QAbstractButton *button = focusedActingButton(*this); button && button->isEnabled())
            button->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
