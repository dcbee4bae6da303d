/*
 * Builds the login page as a painted card with a picture side and a scrolling form side, and wires
 * the form to a controller that holds the login state. Presses and chosen tabs go from the form to
 * the controller, together with the field texts read at that moment; the controller's change
 * signals come back and redraw the form. Closing travels as a signal: the page emits
 * closeRequested, and the function that opens the dialog turns it into closing the layer. The
 * controller is made first, because wiring and showing the form both use it.
 */
#include "home/desktop_login_page.h"

#include "forms/dimmed_layer.h"
#include "home/login_form.h"
#include "model/home_provider.h"
#include "platform/brand_palette.h"
#include "platform/toast.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>

namespace {

constexpr int pageMaxWidth = 920;
constexpr int pageMaxHeight = 640;
// Long enough to read a note of two lines.
constexpr std::chrono::milliseconds longToastTime{6000};

} // namespace

DesktopLoginPage::DesktopLoginPage(std::function<void()> onLoginSuccess, bool china, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("desktopLoginPage"));
    LoginScreen screen;
    screen.gone = [this] { return _leftScreen(); };
    screen.toast = [this](const QString &text) { Toast::showOver(this, text); };
    // The window is looked up when this outer function is called, while the page is still in it.
    // The function it returns holds just the window, by a guarded pointer, so its toast does not
    // depend on the page still being there.
    screen.windowToast = [this] {
        return [window = QPointer<QWidget>(window())](const QString &text) {
            if (window && window->isVisible())
                Toast::showOver(window, text, longToastTime);
        };
    };
    _controller = new LoginController(china, std::move(onLoginSuccess), std::move(screen), this);
    _form = new LoginForm(china);

    // The left 46 parts show the picture; the right 54 hold the form. Toasts lie over the picture, never over the
    // fields they are about.
    auto *pictureSide = new QWidget;
    pictureSide->setObjectName(QStringLiteral("loginPictureSide"));
    Toast::placeOver(pictureSide);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The stretch factors share the width 46 : 54, about 423 px of 920 for the picture side.
    // paintEvent works out the same share for its shapes, so the two must change together.
    row->addWidget(pictureSide, 46);
    row->addWidget(_buildFormSide(), 54);

    // The cross is in no layout: it is raised over the form side here and put in its corner by
    // resizeEvent.
    _close = makeCloseCross(this, 24);
    _close->raise();
    connect(_close, &QAbstractButton::clicked, this, &DesktopLoginPage::closeRequested);
    _connectForm();
    // The controller's signals report changes only, so the first state is shown by hand.
    _showSegment();
}

QWidget *DesktopLoginPage::_buildFormSide()
{
    auto *centred = new QWidget;
    auto *around = new QHBoxLayout(centred);
    around->setContentsMargins(24, 32, 24, 32);
    around->addWidget(_form, 0, Qt::AlignVCenter);
    auto *scroll = new QScrollArea;
    scroll->setWidget(centred);
    // The inner widget grows with the view, which gives the form room to be centred in; once the
    // page is too low for the form, it scrolls instead.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
    return scroll;
}

void DesktopLoginPage::_connectForm()
{
    connect(_form, &LoginForm::segmentChosen, _controller, &LoginController::setSegment);
    connect(_controller, &LoginController::segmentChanged, this, [this] {
        // Phone and e-mail codes share one input, so a code typed for one segment must not be sent
        // for the other.
        _form->codeInput()->clear();
        _showSegment();
    });
    connect(_controller, &LoginController::sendChanged, this, &DesktopLoginPage::_showSend);
    connect(_form, &LoginForm::sendPressed, this, [this] {
        const bool phone = segment() == AuthSegment::phoneCode;
        _controller->sendCode((phone ? _form->phoneInput() : _form->emailInput())->text());
    });
    connect(_form, &LoginForm::loginPressed, this, [this] {
        // After a login the same button only asks to close; nothing is submitted a second time.
        if (_controller->loggedIn())
            return Q_EMIT closeRequested();
        if (segment() == AuthSegment::password)
            return _controller->submitPassword(_form->accountInput()->text(), _form->passwordInput()->text());
        const bool phone = segment() == AuthSegment::phoneCode;
        _controller->submitCode((phone ? _form->phoneInput() : _form->emailInput())->text(),
                                _form->codeInput()->text());
    });
    connect(_controller, &LoginController::submittingChanged, _form, &LoginForm::showSubmitting);
    connect(_controller, &LoginController::notRemembered, _form, &LoginForm::showNotRemembered);
    connect(_controller, &LoginController::closeRequested, this, &DesktopLoginPage::closeRequested);
}

void DesktopLoginPage::_showSegment()
{
    _form->showSegment(segment());
    _showSend();
    updateGeometry();
}

void DesktopLoginPage::_showSend()
{
    _form->showSend(_controller->sendOffered(), _controller->cooldown());
}

bool DesktopLoginPage::_leftScreen() const
{
    // In the dialog the parent is the layer, and a layer that is closing counts as left although
    // the page is still visible. With any other parent the cast gives null and visibility alone
    // decides.
    const auto *layer = qobject_cast<const PopupLayer *>(parentWidget());
    return !isVisible() || (layer && layer->isClosing());
}

void DesktopLoginPage::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    _close->move(width() - _close->width() - 4, 4);
}

void DesktopLoginPage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath page;
    page.addRoundedRect(QRectF(rect()), 12, 12);
    // The clip keeps the fill inside the rounded corners.
    painter.setClipPath(page);
    painter.fillRect(rect(), QColor(0xFFEAF3FF));
    // The picture side: soft shapes in the accent colour stand in for artwork.
    const QRectF left(0, 0, width() * 46.0 / 100, height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(brand::withAlpha(brand::blue, 40)));
    painter.drawEllipse(QPointF(left.center().x(), left.center().y()), left.width() * 0.35, left.width() * 0.35);
    painter.setBrush(QColor::fromRgba(brand::withAlpha(brand::blue, 70)));
    // The offset is half the size, 50 of 100 and 35 of 70, which centres the rectangle in the
    // circle.
    painter.drawRoundedRect(QRectF(left.center() - QPointF(50, 35), QSizeF(100, 70)), 8, 8);
}

void showDesktopLoginDialog(QWidget *context, std::function<void()> closed, bool china)
{
    if (!context || !context->isVisible()) {
        // A caller waiting for the end is told even though no dialog opens.
        if (closed)
            closed();
        return;
    }
    auto *page = new DesktopLoginPage([] { cloudAuthLoginSuccessProvider().trigger(); }, china);
    PopupLayer *layer = openCentredDialog(
        context, page, 0.4,
        [closed = std::move(closed)](const std::optional<QString> &) {
            if (closed)
                closed();
        },
        [page](QSize area) { page->setFixedSize(dialogSizeWithin(area, QSize(pageMaxWidth, pageMaxHeight))); });
    // With the layer as context object, the connection ends when the layer is destroyed.
    QObject::connect(page, &DesktopLoginPage::closeRequested, layer, [layer] { layer->closeWith(std::nullopt); });
}
