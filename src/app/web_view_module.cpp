#include "app/web_view_module.h"

#include "home/web/web_engine_customer_service_view.h"

#include <QDir>
#include <QLibrary>
#include <QtDebug>

std::unique_ptr<CustomerServiceWebView> newCustomerServiceWebViewFrom(const QString &folder)
{
    // The module stays loaded for the life of the program: its views and their code outlive any one call.
    static QLibrary module;
    if (!module.isLoaded()) {
        module.setFileName(QDir(folder).filePath(QStringLiteral("qembra_home_web")));
        if (!module.load()) {
            qWarning().noquote() << QStringLiteral("[CustomerService] the web view module is not there: %1")
                                        .arg(module.errorString());
            return nullptr;
        }
    }
    const auto make = reinterpret_cast<NewWebEngineCustomerServiceView>(
        module.resolve(newWebEngineCustomerServiceViewSymbol));
    if (!make) {
        qWarning().noquote() << QStringLiteral("[CustomerService] the web view module has no entry: %1")
                                    .arg(module.errorString());
        return nullptr;
    }
    return std::unique_ptr<CustomerServiceWebView>(make());
}
