#pragma once

#include "home/home_sidebar_widgets.h"
#include "print/printing_service.h"

class BusySpinner;
class QVBoxLayout;

// The printer card of the home sidebar: a spinner until the printers are listed, then their tiles in a list
// that scrolls, under the hint on printer drivers when it is shown.
class HomePrinterCard : public WhiteCard {
    Q_OBJECT
public:
    explicit HomePrinterCard(QWidget *parent = nullptr);

    // The hint on printer drivers, or null while it is not shown.
    QWidget *hintBar() const { return _hintBar; }

    void showPrinters(const QList<PrinterRecord> &printers, bool loading, bool hintShown);

Q_SIGNALS:
    // The hint's close button was pressed.
    void hintDismissed();

private:
    QWidget *_buildList();
    void _showHint(bool shown);

    QVBoxLayout *_column;
    QWidget *_hintBar = nullptr;
    BusySpinner *_spinner;
    QWidget *_scroll;
    QVBoxLayout *_tiles;
};
