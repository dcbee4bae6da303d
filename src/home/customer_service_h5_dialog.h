#pragma once

#include "home/customer_service_web_view.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class PopupLayer;
class QLabel;
class QPushButton;

// The web host of the customer-service dialog: starts the web view and loads the page, with a spinner
// meanwhile; a failure, or a start and load that do not end within `startTimeLimitMs`, shows why in red, in the
// user's language, and a button that opens the page in the default browser. Outcomes that arrive after it is gone are
// ignored; the web view is released with it.
class CustomerServiceWebHost : public QWidget {
    Q_OBJECT
public:
    static constexpr int startTimeLimitMs = 30000;

    explicit CustomerServiceWebHost(QWidget *parent = nullptr);

    // The error shown, or none while the page starts or is shown.
    std::optional<QString> error() const { return _error; }
    bool isShowingPage() const { return _shown; }
    QPushButton *openBrowserButton() const { return _openBrowser; }

private:
    void _initWindows();
    // Shows `error`, a sentence in the user's language.
    void _fail(const QString &error);
    // The web view could not start or load the page, in its own words.
    void _failToShowPage(const QString &viewWords);
    void _openExternal();

    std::unique_ptr<CustomerServiceWebView> _view;
    CustomerServiceAddress _address;
    std::optional<QString> _error;
    bool _shown = false;
    bool _settled = false;
    QWidget *_spinner;
    QLabel *_errorText = nullptr;
    QPushButton *_openBrowser = nullptr;
};

// The customer-service dialog: a white card (520 × 640 at first) with a top bar and its close icon, the
// web host, and a handle at the bottom right that resizes the card within 360 × 420 … 1200 × 900 (and the
// window, less 24 px on every side).
class CustomerServiceDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize initialSize{520, 640};
    static constexpr QSize minimumCardSize{360, 420};
    static constexpr QSize maximumCardSize{1200, 900};
    static constexpr int windowMargin = 24;

    explicit CustomerServiceDialog(QWidget *parent = nullptr);

    CustomerServiceWebHost *webHost() const { return _host; }
    QWidget *resizeHandle() const { return _handle; }
    // Grows the card by the drag movement, each side then held within its limits.
    void resizeBy(QPoint movement);

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void _placeHandle();

    CustomerServiceWebHost *_host;
    QWidget *_handle;
};

// Shows the customer-service dialog over the window of `context`; a click on the barrier closes it.
// `closed` runs once it has closed.
PopupLayer *showCustomerServiceH5Dialog(QWidget *context, std::function<void()> closed = {});
