#pragma once

#include "model/label_json.h"
#include "print/printing_service.h"

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QPushButton>

#include <memory>
#include <optional>

class FadeDropdown;
class LabelPrintPreviewView;
class PrinterListTopHintBar;
class QAbstractButton;
class QLineEdit;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

// Where every label print starts: the label as it will be printed, the printer and print settings, and
// the confirmation that builds and sends the job. Closes itself after a successful print. Printers are
// loaded and the preview pages rendered after the first frame.
class LabelPrintPreviewDialog : public QDialog {
    Q_OBJECT
public:
    // `service` must outlive the dialog unless the dialog is given ownership through `ownedService`.
    LabelPrintPreviewDialog(const QByteArray &pdfBytes, const Json &labelData, const QString &labelName,
                            PrintingService &service, QWidget *parent = nullptr,
                            std::unique_ptr<PrintingService> ownedService = nullptr);
    ~LabelPrintPreviewDialog() override;

    const QList<PrinterRecord> &printers() const { return _printers; }
    // The printers are being listed (on a worker thread); the printer field shows its spinner meanwhile.
    bool printersLoading() const { return _printersLoading; }
    const std::optional<PrinterRecord> &selectedPrinter() const { return _selectedPrinter; }
    FadeDropdown *printerDropdown() const { return _printerDropdown; }
    QAbstractButton *printerSettingsLink() const { return _printerSettingsLink; }
    PrinterListTopHintBar *hintBar() const { return _hintBar; }
    FadeDropdown *densityDropdown() const { return _densityDropdown; }
    FadeDropdown *speedDropdown() const { return _speedDropdown; }
    QLineEdit *copiesInput() const { return _copies; }
    QLineEdit *hOffsetInput() const { return _hOffset; }
    QLineEdit *vOffsetInput() const { return _vOffset; }
    QAbstractButton *orientationButton(int orientation) const { return _orientationButtons[orientation]; }
    QAbstractButton *pageLayoutButton(int layout) const { return _layoutButtons[layout]; }
    QSlider *customScaleSlider() const { return _scaleSlider; }
    QAbstractButton *zoomInButton() const { return _zoomIn; }
    QAbstractButton *zoomOutButton() const { return _zoomOut; }
    QAbstractButton *zoomResetButton() const { return _zoomReset; }
    QAbstractButton *confirmButton() const { return _confirm; }
    QAbstractButton *closeButton() const { return _close; }
    LabelPrintPreviewView *previewView() const { return _preview; }
    QString density() const { return _density; }
    QString speed() const { return _speed; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_buildTitleBar();
    QWidget *_buildSettingsPanel();
    QWidget *_buildPreviewSide();
    QWidget *_printerRow();
    QWidget *_seg2(const QString &first, const QString &second, QAbstractButton **buttons,
                   std::function<void(int)> onChanged);

    void _loadPrinters();
    void _renderPreviewPages();
    void _syncPrinterField();
    void _syncHintBar();
    void _syncPreview();
    void _choosePrinterNamed(const QString &name);
    void _onPageLayoutChanged(int layout);
    void _onCustomElementScaleChanged(double scale);
    void _dismissPrinterListHint();
    void _previewZoomIn();
    void _previewZoomOut();
    void _previewZoomReset();
    void _openPrinterPrintingPreferences();
    void _onConfirmPrint();
    void _runConfirmation();

    const QByteArray _pdfBytes;
    const Json _labelData;
    const QString _labelName;
    std::shared_ptr<PrintingService> _ownedService;
    PrintingService &_service;

    QList<PrinterRecord> _printers;
    bool _printersLoading = true;
    QWidget *_printersSpinner = nullptr;
    std::optional<PrinterRecord> _selectedPrinter;
    QString _density = QStringLiteral("2");
    QString _speed = QStringLiteral("2");
    int _orientation = 0;
    int _pageLayout = 0;
    double _customElementScale = 1.0;
    bool _showPrinterListHint = false;
    bool _confirming = false;

    QVBoxLayout *_hintSlot = nullptr;
    PrinterListTopHintBar *_hintBar = nullptr;
    QStackedWidget *_printerField = nullptr;
    FadeDropdown *_printerDropdown = nullptr;
    QAbstractButton *_printerSettingsLink = nullptr;
    FadeDropdown *_densityDropdown = nullptr;
    FadeDropdown *_speedDropdown = nullptr;
    QLineEdit *_copies = nullptr;
    QLineEdit *_hOffset = nullptr;
    QLineEdit *_vOffset = nullptr;
    QAbstractButton *_orientationButtons[2] = {};
    QAbstractButton *_layoutButtons[2] = {};
    QWidget *_scaleRow = nullptr;
    QSlider *_scaleSlider = nullptr;
    QAbstractButton *_zoomIn = nullptr;
    QAbstractButton *_zoomOut = nullptr;
    QAbstractButton *_zoomReset = nullptr;
    QPushButton *_confirm = nullptr;
    QAbstractButton *_close = nullptr;
    LabelPrintPreviewView *_preview = nullptr;
};
