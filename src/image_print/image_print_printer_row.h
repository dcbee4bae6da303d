#pragma once

#include <QWidget>

#include <functional>

class BusySpinner;
class FadeDropdown;
class QLabel;
class QPushButton;

// The printer row of the image print screen: a spinner while the printers are listed, then the printer
// dropdown (or a placeholder when there is none) and the link to the printer's own settings.
class ImagePrintPrinterRow : public QWidget {
    Q_OBJECT
public:
    // `choose` hears the name picked in the dropdown, `openSettings` a press on the link.
    ImagePrintPrinterRow(std::function<void(const QString &)> choose, std::function<void()> openSettings,
                         QWidget *parent = nullptr);

    // While `loading` only the spinner shows; then the printers' names with `shownName` in the field, the link
    // pressable when `settingsReachable`.
    void showPrinters(bool loading, const QStringList &names, const QString &shownName, bool settingsReachable);

    BusySpinner *spinner() const { return _spinner; }
    FadeDropdown *dropdown() const { return _dropdown; }
    QPushButton *settingsLink() const { return _settingsLink; }

private:
    BusySpinner *_spinner;
    QLabel *_placeholder;
    FadeDropdown *_dropdown;
    QPushButton *_settingsLink;
};
