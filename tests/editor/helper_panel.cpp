/*
 * Sets up the page that panel tests share, measured with one fake text engine, and runs pending
 * deletions on demand.
 */
#include "helper_panel.h"

#include <QCoreApplication>

const FakeTextEngine &panelTestEngine()
{
    static const FakeTextEngine engine;
    return engine;
}

PanelPage::PanelPage(const Json &label, QSize size) : FakeTimedPage(label, size, panelTestEngine())
{
    history = labelUndoProvider().observe(pageId, qApp, [] {});
}

void deleteReplacedForms()
{
    // A null receiver takes in other objects' pending deletions too.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
