/*
 * Shows the sidebar's printers in a titled card that swaps a spinner for a scrolling list of
 * tiles. It starts in the loading look; each showPrinters call then brings the complete state,
 * rebuilds the tiles and adds or removes the hint. Closing the hint only emits hintDismissed: the
 * bar goes when the owner calls showPrinters again without it.
 */
#include "home/home_printer_card.h"

#include "forms/busy_spinner.h"
#include "home/home_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"
#include "print/printer_list_top_hint.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

HomePrinterCard::HomePrinterCard(QWidget *parent) : WhiteCard(QStringLiteral("homePrinterCard"), true, parent)
{
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(sidebarIcon(HomeIcon::PrintImage, 18, QColor(brand::blue)));
    title->addWidget(sidebarText(trKey(QStringLiteral("printer_list_title")), 14, QColor(0xFF1F2329), true), 1);
    _spinner = new BusySpinner(26, 3);
    _spinner->setObjectName(QStringLiteral("homePrinterSpinner"));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(14, 12, 14, 12);
    _column->setSpacing(10);
    _column->addLayout(title);
    _column->addWidget(_spinner, 1, Qt::AlignCenter);
    _column->addWidget(_buildList(), 1);
}

QWidget *HomePrinterCard::_buildList()
{
    auto *list = new QWidget;
    _tiles = new QVBoxLayout(list);
    _tiles->setContentsMargins(0, 0, 0, 0);
    _tiles->setSpacing(8);
    _tiles->addStretch(1);
    auto *scroll = new QScrollArea;
    _scroll = scroll;
    scroll->setObjectName(QStringLiteral("homePrinterList"));
    scroll->setWidget(list);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // White behind the printers, and a white scroll bar.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->setPalette(white);
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral("background: white;"));
    // Tab stops on the list to scroll it by keys: it shows that it has the keyboard.
    showFocusRingOf(*scroll, 6);
    scroll->hide();
    return scroll;
}

void HomePrinterCard::showPrinters(const QList<PrinterRecord> &printers, bool loading, bool hintShown)
{
    _spinner->setVisible(loading);
    _scroll->setVisible(!loading);
    // Stops at one item: the stretch from _buildList, which must stay last to keep the tiles at
    // the top. Deleting a layout item leaves its widget alive, so both are freed.
    while (_tiles->count() > 1) {
        QLayoutItem *item = _tiles->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < printers.size(); ++i) {
        auto *tile = new PrinterTile(printers[i].name);
        _tiles->insertWidget(i, tile);
        tile->show();
    }
    _showHint(hintShown);
}

void HomePrinterCard::_showHint(bool shown)
{
    if (shown && !_hintBar) {
        _hintBar = new PrinterListTopHintBar([this] { Q_EMIT hintDismissed(); }, true);
        _hintBar->setObjectName(QStringLiteral("homePrinterHint"));
        _hintBar->setMinimumHeight(170);
        // Index 1 is just below the title, so the bar sits above whichever of spinner and list is
        // showing.
        _column->insertWidget(1, _hintBar);
        _hintBar->show();
    } else if (!shown && _hintBar) {
        // This can run inside the bar's own close callback, by way of hintDismissed and the
        // sidebar's showPrinters, so the bar must outlive the call. Clearing the pointer at once
        // lets a later call build a new bar.
        _hintBar->deleteLater();
        _hintBar = nullptr;
    }
}
