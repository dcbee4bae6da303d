#pragma once

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

// The embedded web view of the customer-service dialog. Each step reports its outcome once: none when it
// succeeded, else the error's message. The view is released with this object.
class CustomerServiceWebView {
public:
    using Done = std::function<void(const std::optional<QString> &error)>;
    virtual ~CustomerServiceWebView() = default;

    // Starts the web engine; the view widget exists once this has succeeded.
    virtual void start(Done done) = 0;
    virtual void load(const QUrl &address, Done done) = 0;
    // The view, owned by this object until the dialog takes it into its layout; null before the start.
    virtual QWidget *widget() = 0;
};

// Makes the web view of each new customer-service dialog. The program installs the web engine's view at
// start-up; without one a dialog reports that no embedded browser is there.
using CustomerServiceWebViewFactory = std::function<std::unique_ptr<CustomerServiceWebView>()>;
CustomerServiceWebViewFactory &customerServiceWebViewFactory();

// The customer-service page: the configured host (DesktopApiConfig) and "/customer-service"; the reason in
// `refusal` when it is not configured or not a secure address.
struct CustomerServiceAddress {
    QUrl url;
    QString refusal;
};
CustomerServiceAddress customerServiceAddress();
