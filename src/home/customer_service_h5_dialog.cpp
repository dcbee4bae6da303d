/*
 * Shows the customer service page in a resizable card, or an error with a button that opens the
 * page in the browser. The host resolves the address, gets a web view from the factory, starts it
 * and then loads the page, all begun from its constructor, so the factory must be set before the
 * dialog is opened. `_settled` closes this sequence: a finished load or the first failure sets it,
 * and outcomes that come later are dropped. The dialog around the host handles size and closing
 * and takes no part in the loading.
 */
#include "home/customer_service_h5_dialog.h"

#include "forms/dimmed_layer.h"
#include "platform/brand_palette.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/desktop_api_config.h"
#include "services/service_texts.h"

#include <QAbstractButton>
#include <QDebug>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int topBarHeight = 40;
constexpr int handleSide = 20;

// The drag handle at the card's bottom right: every movement over it resizes the card.
class ResizeHandle : public QWidget {
public:
    // A child of the card outside its layout, so `_placeHandle` has to position it by hand.
    explicit ResizeHandle(CustomerServiceDialog *dialog) : QWidget(dialog), _dialog(dialog)
    {
        setObjectName(QStringLiteral("customerServiceResizeHandle"));
        setFixedSize(handleSide, handleSide);
        setCursor(Qt::SizeFDiagCursor);
    }

protected:
    // Global positions are used because the handle moves along with the card; positions relative
    // to the handle would shift under the pointer during a drag.
    void mousePressEvent(QMouseEvent *event) override { _last = event->globalPosition().toPoint(); }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        if (!(event->buttons() & Qt::LeftButton))
            return;
        const QPoint now = event->globalPosition().toPoint();
        _dialog->resizeBy(now - _last);
        // Advances even when the card has reached a limit, so the card responds as soon as the
        // pointer turns back instead of first making up the lost distance.
        _last = now;
    }
    void paintEvent(QPaintEvent *) override
    {
        // Three short diagonal strokes in the bottom right corner.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0xFFB0B4BB), 1.2, Qt::SolidLine, Qt::RoundCap));
        // In the 20 px square the inset 4 gives a stroke from (17, 13) to (13, 17); the larger
        // insets give longer parallel ones.
        for (int inset : {4, 8, 12})
            painter.drawLine(QPointF(width() - 3, height() - 3 - inset), QPointF(width() - 3 - inset, height() - 3));
    }

private:
    CustomerServiceDialog *_dialog;
    QPoint _last;
};

} // namespace

// One factory for the whole program, empty until someone assigns it through this reference. The
// host reads it once, while it is being built, so a later assignment does not change an open
// dialog.
CustomerServiceWebViewFactory &customerServiceWebViewFactory()
{
    static CustomerServiceWebViewFactory factory;
    return factory;
}

// The refusal tells why there is no usable address; the host reads it when the url is not valid.
CustomerServiceAddress customerServiceAddress()
{
    const ServiceAddress address =
        serviceAddress(DesktopApiConfig::customerServiceBaseUrl(), QStringLiteral("/customer-service"));
    return {address.url, address.refusal};
}

CustomerServiceWebHost::CustomerServiceWebHost(QWidget *parent) : QWidget(parent), _address(customerServiceAddress())
{
    setObjectName(QStringLiteral("customerServiceWebHost"));
    auto *spinner = new QProgressBar;
    // Equal ends make the bar a busy indicator with no percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedWidth(120);
    _spinner = spinner;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(_spinner, 0, Qt::AlignCenter);
    // Must come last: it can fail at once, and `_fail` needs both the spinner and the layout.
    _initWindows();
}

void CustomerServiceWebHost::_initWindows()
{
    if (!_address.url.isValid()) {
        _fail(localizedCloudError(_address.refusal));
        return;
    }
    const CustomerServiceWebViewFactory &factory = customerServiceWebViewFactory();
    _view = factory ? factory() : nullptr;
    if (!_view) {
        _fail(trKey(QStringLiteral("customer_service_no_web_view")));
        return;
    }
    // A web engine that never answers must not leave the user before a spinner for ever.
    programTimers().schedule(startTimeLimitMs, this, [this] {
        if (!_settled)
            _fail(trKey(QStringLiteral("customer_service_timeout")));
    });
    // Outcomes that arrive after the host is gone, or after it has failed, are dropped.
    const QPointer<CustomerServiceWebHost> self = this;
    _view->start([self](const std::optional<QString> &startError) {
        if (!self || self->_settled)
            return;
        if (startError) {
            self->_failToShowPage(*startError);
            return;
        }
        // Shown as soon as it has started; the page appears in it as it loads.
        if (QWidget *page = self->_view->widget()) {
            self->_spinner->hide();
            self->layout()->addWidget(page);
            page->show();
            // Visible is not yet settled: a load error or the time limit can still take the page
            // away.
            self->_shown = true;
        }
        self->_view->load(self->_address.url, [self](const std::optional<QString> &loadError) {
            if (!self || self->_settled)
                return;
            if (loadError) {
                self->_failToShowPage(*loadError);
                return;
            }
            // From here on the time limit has no effect.
            self->_settled = true;
        });
    });
}

void CustomerServiceWebHost::_failToShowPage(const QString &viewWords)
{
    // The web view's own words, in English, are for the console; the user reads the sentence of their language.
    qInfo().noquote() << "[CustomerService] the page was not shown:" << viewWords;
    _fail(trKey(QStringLiteral("customer_service_page_failed")));
}

// Turns the host into its error view for good. Each run adds a label and a button, so it must run
// once at most: the time limit and the web view's callbacks test `_settled` before they get here.
void CustomerServiceWebHost::_fail(const QString &error)
{
    _settled = true;
    _error = error;
    _shown = false;
    // The page may already be in the layout; hidden, it leaves its room to the error text. There
    // is no view at all when the address was refused or the factory gave none.
    if (_view && _view->widget())
        _view->widget()->hide();
    _spinner->hide();
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(brand::groundGrey));
    setPalette(ground);

    _errorText = new QLabel(error);
    _errorText->setObjectName(QStringLiteral("customerServiceError"));
    _errorText->setWordWrap(true);
    _errorText->setAlignment(Qt::AlignCenter);
    _errorText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    _errorText->setStyleSheet(QStringLiteral("color: #E53935; font-size: 14px;"));
    _openBrowser = new QPushButton(trKey(QStringLiteral("customer_service_open_browser")));
    _openBrowser->setObjectName(QStringLiteral("customerServiceOpenBrowser"));
    _openBrowser->setCursor(Qt::PointingHandCursor);
    _openBrowser->setFixedHeight(36);
    _openBrowser->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                               "border-radius: 6px; padding: 0 18px; font-size: 14px; }")
                                    .arg(brand::css(brand::blue)));
    connect(_openBrowser, &QAbstractButton::clicked, this, &CustomerServiceWebHost::_openExternal);

    // The cast relies on the constructor having installed a `QVBoxLayout`.
    auto *column = static_cast<QVBoxLayout *>(layout());
    column->setContentsMargins(24, 24, 24, 24);
    // This stretch and the one at the end centre the text and the button vertically.
    column->addStretch(1);
    column->addWidget(_errorText);
    column->addSpacing(16);
    column->addWidget(_openBrowser, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

void CustomerServiceWebHost::_openExternal()
{
    // Only a configured, secure address is handed to the browser; otherwise the button does nothing.
    if (_address.url.isValid())
        QDesktopServices::openUrl(_address.url);
}

CustomerServiceDialog::CustomerServiceDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("customerServiceDialog"));
    // The size must be set before `_placeHandle` below, which works from it.
    resize(initialSize);
    auto *top = new QWidget;
    top->setFixedHeight(topBarHeight);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(12, 0, 12, 0);
    topRow->addStretch(1);
    QAbstractButton *close = makeCloseCross(top, 20);
    connect(close, &QAbstractButton::clicked, this, &CustomerServiceDialog::closeRequested);
    topRow->addWidget(close);

    _host = new CustomerServiceWebHost;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(8, 0, 8, 8);
    column->setSpacing(0);
    column->addWidget(top);
    column->addWidget(_host, 1);
    _handle = new ResizeHandle(this);
    _placeHandle();
}

// Keeps the centre of the card in place when it has a parent: 20 px of movement to the right widen
// the card by 20, about 10 on each side.
void CustomerServiceDialog::resizeBy(QPoint movement)
{
    // The window may be smaller than the largest card: the card then stops at the window, less its margin.
    QSize most = maximumCardSize;
    // The minimum wins over a small window. It also keeps the upper bound from falling below the
    // lower one, which `std::clamp` does not allow.
    if (const QWidget *area = parentWidget())
        most = most.boundedTo(area->size() - QSize(2 * windowMargin, 2 * windowMargin)).expandedTo(minimumCardSize);
    const QSize next(std::clamp(width() + movement.x(), minimumCardSize.width(), most.width()),
                     std::clamp(height() + movement.y(), minimumCardSize.height(), most.height()));
    if (next == size())
        return;
    // Taken before the resize, which keeps the top left corner and so shifts the centre.
    const QPoint centre = geometry().center();
    resize(next);
    if (parentWidget())
        move(centre - QPoint(width() / 2, height() / 2));
    _placeHandle();
}

// Has to follow each change of size, as no layout moves the handle; `raise` keeps it above the
// host, which reaches into the same corner.
void CustomerServiceDialog::_placeHandle()
{
    _handle->move(width() - handleSide, height() - handleSide);
    _handle->raise();
}

void CustomerServiceDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintDialogCard(painter, this, 8);
}

// `closed` may be empty. The returned layer lets the caller close the dialog itself.
PopupLayer *showCustomerServiceH5Dialog(QWidget *context, std::function<void()> closed)
{
    auto *dialog = new CustomerServiceDialog;
    PopupLayer *layer =
        openCentredDialog(context, dialog, 0.4, [closed = std::move(closed)](const std::optional<QString> &) {
            if (closed)
                closed();
        });
    layer->setAccessibleName(QStringLiteral("customer_service_dialog"));
    QObject::connect(dialog, &CustomerServiceDialog::closeRequested, layer,
                     [layer] { layer->closeWith(std::nullopt); });
    return layer;
}
