#pragma once

#include "print/printing_service.h"

#include <QWidget>

#include <functional>

class FadeDropdown;
class QAbstractButton;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QVBoxLayout;

// The settings side of the print preview, top to bottom: the printer and the link to its own settings,
// density, speed and copies, orientation, page layout (with the content scale of a custom layout), the
// offsets, and the confirm button under them. It keeps the density and speed and the typed texts; the
// rest it reports.
class LabelPrintSettingsPanel : public QWidget {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void(const QString &)> choosePrinter;
        std::function<void()> openPrinterSettings;
        std::function<void(int)> orientation; // 0 portrait, 1 landscape
        std::function<void(int)> pageLayout;  // 0 adaptive, 1 custom
        std::function<void(double)> customScale;
        std::function<void()> confirm;
    };

    explicit LabelPrintSettingsPanel(Handlers handlers, QWidget *parent = nullptr);

    // The printer field: a placeholder (with a running bar while `loading`) until there are printers.
    void showPrinters(bool loading, const QList<PrinterRecord> &printers, const QString &shownName,
                      bool settingsReachable);
    void showCustomScale(bool shown);

    QString density() const { return _density; }
    QString speed() const { return _speed; }
    FadeDropdown *printerDropdown() const { return _printerDropdown; }
    QAbstractButton *printerSettingsLink() const { return _printerSettingsLink; }
    FadeDropdown *densityDropdown() const { return _densityDropdown; }
    FadeDropdown *speedDropdown() const { return _speedDropdown; }
    QLineEdit *copiesInput() const { return _copies; }
    QLineEdit *hOffsetInput() const { return _hOffset; }
    QLineEdit *vOffsetInput() const { return _vOffset; }
    QAbstractButton *orientationButton(int orientation) const { return _orientationButtons[orientation]; }
    QAbstractButton *pageLayoutButton(int layout) const { return _layoutButtons[layout]; }
    QSlider *customScaleSlider() const { return _scaleSlider; }
    QPushButton *confirmButton() const { return _confirm; }

private:
    QWidget *_buildPrinterRow();
    QWidget *_buildLevelsAndCopies();
    void _buildLayoutChoices(QVBoxLayout *layout);
    QWidget *_buildOffsets();

    Handlers _handlers;
    QString _density = QStringLiteral("2");
    QString _speed = QStringLiteral("2");
    QStackedWidget *_printerField = nullptr;
    QWidget *_printersSpinner = nullptr;
    FadeDropdown *_printerDropdown = nullptr;
    QAbstractButton *_printerSettingsLink = nullptr;
    FadeDropdown *_densityDropdown = nullptr;
    FadeDropdown *_speedDropdown = nullptr;
    QLineEdit *_copies = nullptr;
    QLineEdit *_hOffset = nullptr;
    QLineEdit *_vOffset = nullptr;
    QAbstractButton *_orientationButtons[2] = {};
    QAbstractButton *_layoutButtons[2] = {};
    QSlider *_scaleSlider = nullptr;
    QPushButton *_confirm = nullptr;
};
