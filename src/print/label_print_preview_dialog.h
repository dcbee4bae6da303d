#pragma once

#include "model/label_json.h"
#include "print/label_export_error.h"
#include "print/label_print_confirm.h"
#include "print/label_print_preview_side.h"
#include "print/label_print_settings_panel.h"
#include "print/printing_service.h"

#include <QByteArray>
#include <QDialog>
#include <QList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class FadeDropdown;
class LabelPrintPreviewView;
class PrinterListTopHintBar;
class QAbstractButton;
class QLineEdit;
class QSlider;
class QVBoxLayout;

// Where every label print starts: the label as it will be printed, the printer and print settings, and
// the confirmation that builds and sends the job. Closes itself after a successful print. After the first frame the
// printers are listed and the preview (the label's PDF without its offsets, and its pages) is built, both on
// workers: the window paints and answers meanwhile, a spinner turning in the preview's place, and closing the
// dialog ends the build (its result is dropped). The dialog keeps the choices and the printers; its two sides show
// them.
class LabelPrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr qreal cornerRadius = 10;

    // The dialog shares `service` with the work it hands to workers, which may end after the dialog.
    LabelPrintPreviewDialog(const Json &labelData, const QString &labelName, std::shared_ptr<PrintingService> service,
                            QWidget *parent = nullptr);
    ~LabelPrintPreviewDialog() override;

    // Told when the preview cannot be built (a label the capture refuses), with what to say; the dialog stays open
    // unless its owner closes it.
    std::function<void(const LabelFailureMessage &failure)> onPreviewFailed;
    // The preview's PDF and pages are being built.
    bool previewLoading() const;
    // The preview's PDF, once built.
    const QByteArray &previewPdf() const { return _pdfBytes; }

    const QList<PrinterRecord> &printers() const { return _printers; }
    // The printers are being listed (on a worker thread); the printer field shows its spinner meanwhile.
    bool printersLoading() const { return _printersLoading; }
    const std::optional<PrinterRecord> &selectedPrinter() const { return _selectedPrinter; }
    // The chosen printer's paper is being read (on a worker thread); the preview keeps its look meanwhile.
    bool paperLoading() const { return _paperLoading; }
    FadeDropdown *printerDropdown() const { return _settings->printerDropdown(); }
    QAbstractButton *printerSettingsLink() const { return _settings->printerSettingsLink(); }
    PrinterListTopHintBar *hintBar() const { return _hintBar; }
    FadeDropdown *densityDropdown() const { return _settings->densityDropdown(); }
    FadeDropdown *speedDropdown() const { return _settings->speedDropdown(); }
    QLineEdit *copiesInput() const { return _settings->copiesInput(); }
    QLineEdit *hOffsetInput() const { return _settings->hOffsetInput(); }
    QLineEdit *vOffsetInput() const { return _settings->vOffsetInput(); }
    QAbstractButton *orientationButton(int orientation) const { return _settings->orientationButton(orientation); }
    QAbstractButton *pageLayoutButton(int layout) const { return _settings->pageLayoutButton(layout); }
    QSlider *customScaleSlider() const { return _settings->customScaleSlider(); }
    QAbstractButton *zoomInButton() const { return _previewSide->zoomInButton(); }
    QAbstractButton *zoomOutButton() const { return _previewSide->zoomOutButton(); }
    QAbstractButton *zoomResetButton() const { return _previewSide->zoomResetButton(); }
    QAbstractButton *confirmButton() const;
    QAbstractButton *closeButton() const { return _close; }
    LabelPrintPreviewView *previewView() const { return _previewSide->view(); }
    QString density() const { return _settings->density(); }
    QString speed() const { return _settings->speed(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QWidget *_buildTitleBar();
    LabelPrintSettingsPanel::Handlers _settingsHandlers();

    void _loadPrinters();
    void _loadPaper();
    void _buildPreview();
    void _syncPrinterField();
    void _syncHintBar();
    void _syncPreview();
    void _choosePrinterNamed(const QString &name);
    void _dismissPrinterListHint();
    void _onConfirmPrint();
    // Builds and sends the job of the settings as they stand.
    void _sendPrint();
    void _showConfirming(bool confirming);
    // The settings as they stand, for the job and for the preview.
    LabelPrintSettings _printSettings() const;

    QByteArray _pdfBytes;
    const Json _labelData;
    const QString _labelName;
    const std::shared_ptr<PrintingService> _service;

    QList<PrinterRecord> _printers;
    bool _printersLoading = true;
    std::optional<PrinterRecord> _selectedPrinter;
    // The paper a job to the chosen printer goes on; none for the job's own page.
    std::optional<PdfPageFormat> _paper;
    bool _paperLoading = false;
    int _orientation = 0;
    int _pageLayout = 0;
    double _customElementScale = 1.0;
    bool _showPrinterListHint = false;
    bool _confirming = false;
    // Print was pressed while the printers loaded: it goes once they are there.
    bool _printWhenPrintersLoaded = false;
    // Print had the focus when pressed: disabling it moves the focus on, and it comes back with the button.
    bool _confirmHadFocus = false;
    // Whether the dialog is shown, for a print job on a worker to stop at its next step once it is not.
    std::shared_ptr<std::atomic_bool> _shown = std::make_shared<std::atomic_bool>(false);

    QVBoxLayout *_hintSlot = nullptr;
    PrinterListTopHintBar *_hintBar = nullptr;
    QAbstractButton *_close = nullptr;
    LabelPrintSettingsPanel *_settings = nullptr;
    LabelPrintPreviewSide *_previewSide = nullptr;
};
