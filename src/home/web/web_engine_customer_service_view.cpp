/*
 * Puts a Qt WebEngine view behind the CustomerServiceWebView interface and exports a function that
 * creates it. The web view exists only once start has run, so start comes before load and widget;
 * Done receives no text on success.
 */
#include "home/web/web_engine_customer_service_view.h"

#include <QPointer>
#include <QWebEngineView>

#include <unistd.h>

namespace {

class WebEngineCustomerServiceView : public CustomerServiceWebView {
public:
    // The QPointer is null if the view was already deleted elsewhere, for instance by its parent
    // widget, so it is not deleted twice.
    ~WebEngineCustomerServiceView() override { delete _view.data(); }

    void start(Done done) override
    {
        // Chromium refuses to start its sandbox as root; it is turned off only then.
        if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        _view = new QWebEngineView;
        _view->setObjectName(QStringLiteral("customerServiceWebView"));
        done(std::nullopt);
    }

    void load(const QUrl &address, Done done) override
    {
        if (!_view) {
            done(QStringLiteral("The web view has not started"));
            return;
        }
        // Connected before loading starts, and for one signal only, so later navigations in the
        // page do not call done again.
        QObject::connect(
            _view, &QWebEngineView::loadFinished, _view,
            [done](bool ok) {
                done(ok ? std::nullopt
                        : std::optional<QString>(QStringLiteral("The customer service page could not be loaded")));
            },
            Qt::SingleShotConnection);
        _view->load(address);
    }

    QWidget *widget() override { return _view; }

private:
    QPointer<QWebEngineView> _view;
};

} // namespace

// C linkage keeps the exported name unmangled for the lookup by name.
extern "C" Q_DECL_EXPORT CustomerServiceWebView *qembraNewWebEngineCustomerServiceView()
{
    return new WebEngineCustomerServiceView;
}
