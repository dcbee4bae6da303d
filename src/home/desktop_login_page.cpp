#include "home/desktop_login_page.h"

#include "forms/popup_layer.h"
#include "forms/dimmed_layer.h"
#include "model/home_provider.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/hubo_auth_apis.h"

#include <QAbstractButton>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr int pageMaxWidth = 920;
constexpr int pageMaxHeight = 640;
constexpr int formMaxWidth = 400;
const QColor accent(0xFF0670E8);

const QString fieldLook =
    QStringLiteral("QLineEdit { background: white; border: 1px solid #DCDFE6; border-radius: 6px; padding: 0 10px;"
                   " font-size: 14px; min-height: 40px; }"
                   "QLineEdit:focus { border: 1.2px solid #0670E8; }");

QLineEdit *field(const char *hintKey)
{
    auto *input = new QLineEdit;
    input->setPlaceholderText(trKey(QString::fromLatin1(hintKey)));
    input->setStyleSheet(fieldLook);
    return input;
}

QLineEdit *digitsField(const char *hintKey, int maxDigits)
{
    QLineEdit *input = field(hintKey);
    input->setMaxLength(maxDigits);
    input->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,%1}").arg(maxDigits)), input));
    return input;
}

QLabel *cannotReceiveNote()
{
    auto *note = new QLabel(trKey(QStringLiteral("login_cannot_receive_code")));
    note->setAlignment(Qt::AlignRight);
    note->setStyleSheet(QStringLiteral("color: #9AA0A8; font-size: 12px;"));
    return note;
}

const char *tabKey(AuthSegment segment)
{
    switch (segment) {
    case AuthSegment::password: return "login_tab_password";
    case AuthSegment::phoneCode: return "login_tab_phone";
    case AuthSegment::emailCode: return "login_tab_email";
    }
    return "";
}

// A rounded block of the accent colour with a white text in its middle.
void paintAccentBlock(QPainter &painter, const QRect &box, qreal radius, const QString &text, int px,
                      QFont::Weight weight)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(accent);
    painter.drawRoundedRect(QRectF(box), radius, radius);
    QFont font = painter.font();
    font.setPixelSize(px);
    font.setWeight(weight);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(box, Qt::AlignCenter, text);
}

// The login button: its text, or a small white spinner while a login runs.
class LoginButton : public QAbstractButton {
public:
    LoginButton()
    {
        setFixedHeight(46);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        if (isEnabled()) {
            paintAccentBlock(painter, rect(), 6, text(), 16, QFont::Normal);
            return;
        }
        paintAccentBlock(painter, rect(), 6, {}, 16, QFont::Normal);
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(rect().center() - QPointF(9, 9), QSizeF(18, 18)), 90 * 16, 270 * 16);
    }
};

// The application's mark: a blue rounded square with its initial.
class AppMark : public QWidget {
public:
    AppMark() { setFixedSize(56, 56); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        paintAccentBlock(painter, rect(), 12, QStringLiteral("Q"), 30, QFont::Bold);
    }
};

} // namespace

bool loginPhoneOk(const QString &text)
{
    static const QRegularExpression phone(QStringLiteral("^1\\d{10}$"));
    return phone.match(text).hasMatch();
}

bool loginEmailOk(const QString &text)
{
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return email.match(text).hasMatch();
}

bool loginAccountOkPasswordCn(const QString &text)
{
    return loginPhoneOk(text) || loginEmailOk(text);
}

DesktopLoginPage::DesktopLoginPage(std::function<void()> onLoginSuccess, bool china, QWidget *parent)
    : QWidget(parent), _onLoginSuccess(std::move(onLoginSuccess)), _china(china),
      _segment(china ? AuthSegment::phoneCode : AuthSegment::emailCode)
{
    setObjectName(QStringLiteral("desktopLoginPage"));
    auto *scroll = new QScrollArea;
    scroll->setWidget(_buildForm());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));

    // The left 46 parts show the picture; the right 54 hold the form.
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addStretch(46);
    row->addWidget(scroll, 54);

    _close = makeCloseCross(this, 24);
    _close->raise();
    connect(_close, &QAbstractButton::clicked, this, &DesktopLoginPage::closeRequested);
    _showSegment();
}

QWidget *DesktopLoginPage::_buildForm()
{
    QLabel *title = makeDialogTitle(trKey(QStringLiteral("login_welcome_title")), 24);

    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(12);
    QList<AuthSegment> segments{AuthSegment::password};
    if (_china)
        segments.append(AuthSegment::phoneCode);
    segments.append(AuthSegment::emailCode);
    for (AuthSegment segment : segments) {
        if (!_tabs.isEmpty()) {
            auto *line = new QWidget;
            line->setFixedSize(1, 14);
            line->setStyleSheet(QStringLiteral("background: #DCDFE6;"));
            tabs->addWidget(line);
        }
        auto *tab = new QPushButton(trKey(QString::fromLatin1(tabKey(segment))));
        tab->setFlat(true);
        tab->setCursor(Qt::PointingHandCursor);
        tab->setProperty("segment", int(segment));
        connect(tab, &QPushButton::clicked, this, [this, segment] { _setSegment(segment); });
        _tabs.append(tab);
        tabs->addWidget(tab);
    }
    tabs->addStretch(1);

    _phone = digitsField("hint_phone_number", 11);
    _email = field("hint_email");
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    _account = field(_china ? "hint_password_login_id_cn" : "hint_password_login_id_intl");
    _password = field("hint_password");
    _password->setEchoMode(QLineEdit::Password);

    _code = digitsField("hint_verification_code", 8);
    _code->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0 10px;"
                                        " font-size: 14px; min-height: 40px; }"));
    _code->installEventFilter(this);
    _send = new QPushButton;
    _send->setFlat(true);
    _send->setCursor(Qt::PointingHandCursor);
    connect(_send, &QPushButton::clicked, this,
            [this] { _segment == AuthSegment::phoneCode ? _sendPhoneCode() : _sendEmailCode(); });
    _codeRow = new QWidget;
    _codeRow->setObjectName(QStringLiteral("loginCodeRow"));
    _codeRow->setAttribute(Qt::WA_StyledBackground);
    auto *codeLine = new QHBoxLayout(_codeRow);
    codeLine->setContentsMargins(1, 1, 10, 1);
    codeLine->addWidget(_code, 1);
    codeLine->addWidget(_send);

    // One page per mode; the code row and its note move to the shown code page.
    _fields = new QStackedWidget;
    const auto page = [](std::initializer_list<QWidget *> widgets) {
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        for (QWidget *widget : widgets)
            column->addWidget(widget);
        column->addStretch(1);
        return box;
    };
    _fields->addWidget(page({_account, _password}));
    _fields->addWidget(page({_phone}));
    _fields->addWidget(page({_email}));
    for (int index : {1, 2})
        static_cast<QVBoxLayout *>(_fields->widget(index)->layout())->insertWidget(1, cannotReceiveNote());

    _login = new LoginButton;
    _login->setText(trKey(QStringLiteral("login")));
    connect(_login, &QAbstractButton::clicked, this, [this] {
        if (_loggedIn)
            return Q_EMIT closeRequested();
        _segment == AuthSegment::password ? _submitPassword() : _submitOtp();
    });
    _notRemembered = new QLabel(trKey(QStringLiteral("login_not_remembered")));
    _notRemembered->setObjectName(QStringLiteral("loginNotRemembered"));
    _notRemembered->setWordWrap(true);
    _notRemembered->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    _notRemembered->hide();

    auto *form = new QWidget;
    form->setMaximumWidth(formMaxWidth);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(new AppMark, 0, Qt::AlignLeft);
    column->addWidget(title);
    column->addLayout(tabs);
    column->addWidget(_fields);
    column->addWidget(_login);
    column->addWidget(_notRemembered);

    auto *centred = new QWidget;
    auto *around = new QHBoxLayout(centred);
    around->setContentsMargins(24, 32, 24, 32);
    around->addWidget(form, 0, Qt::AlignVCenter);
    return centred;
}

QAbstractButton *DesktopLoginPage::segmentTab(AuthSegment segment) const
{
    for (QAbstractButton *tab : _tabs) {
        if (tab->property("segment").toInt() == int(segment))
            return tab;
    }
    return nullptr;
}

void DesktopLoginPage::_setSegment(AuthSegment segment)
{
    if (segment == _segment)
        return;
    _stopCooldown();
    _segment = segment;
    _cooldown = 0;
    _sending = false;
    _code->clear();
    _showSegment();
}

void DesktopLoginPage::_showSegment()
{
    for (QAbstractButton *tab : std::as_const(_tabs)) {
        const bool current = tab->property("segment").toInt() == int(_segment);
        tab->setStyleSheet(
            current ? QStringLiteral("QPushButton { color: #0670E8; font-size: 16px; font-weight: 600; border: none; }")
                    : QStringLiteral("QPushButton { color: #8A8F99; font-size: 16px; border: none; }"));
    }
    const int page = _segment == AuthSegment::password ? 0 : _segment == AuthSegment::phoneCode ? 1 : 2;
    if (page != 0)
        static_cast<QVBoxLayout *>(_fields->widget(page)->layout())->insertWidget(1, _codeRow);
    _fields->setCurrentIndex(page);
    _refreshSendButton();
    updateGeometry();
}

void DesktopLoginPage::_refreshSendButton()
{
    const bool offered = !_sending && _cooldown == 0;
    _send->setText(_cooldown == 0 ? trKey(QStringLiteral("login_send_code_button"))
                                  : QString::number(_cooldown) + QStringLiteral("s"));
    _send->setEnabled(offered);
    _send->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 14px; color: %1; }")
                             .arg(offered ? QStringLiteral("#0670E8") : QStringLiteral("#B0B4BB")));
    const bool focused = _code->hasFocus();
    _codeRow->setStyleSheet(
        QStringLiteral("#loginCodeRow { background: white; border-radius: 6px; border: %1; }")
            .arg(focused ? QStringLiteral("1.2px solid #0670E8") : QStringLiteral("1px solid #DCDFE6")));
}

bool DesktopLoginPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _code && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _refreshSendButton();
    return QWidget::eventFilter(watched, event);
}

void DesktopLoginPage::_sendPhoneCode()
{
    const QString phone = _phone->text().trimmed();
    if (!loginPhoneOk(phone)) {
        _toast(trKey(QStringLiteral("login_invalid_phone")));
        return;
    }
    _sendCode(phone, true);
}

void DesktopLoginPage::_sendEmailCode()
{
    const QString email = _email->text().trimmed();
    if (!loginEmailOk(email)) {
        _toast(trKey(QStringLiteral("login_invalid_email")));
        return;
    }
    _sendCode(email, false);
}

void DesktopLoginPage::_sendCode(const QString &address, bool phone)
{
    if (_cooldown > 0 || _sending)
        return;
    _sending = true;
    _refreshSendButton();
    const auto answered = [this](const ServiceFlag &sent) {
        if (_leftScreen())
            return;
        _sending = false;
        if (sent.succeeded()) {
            _toast(trKey(QStringLiteral("login_code_sent")));
            _startCooldown();
        } else {
            _toast(sent.error && !sent.error->isEmpty() ? *sent.error : trKey(QStringLiteral("login_send_failed")));
        }
        _refreshSendButton();
    };
    if (phone)
        HuboPhoneAuthApi::sendVerificationCode(address, this, answered);
    else
        HuboEmailAuthApi::sendLoginCode(address, this, answered);
}

void DesktopLoginPage::_startCooldown()
{
    _stopCooldown();
    _cooldown = cooldownSeconds;
    _refreshSendButton();
    _cooldownTimer.start(1000, [this] { _tick(); });
}

void DesktopLoginPage::_stopCooldown()
{
    _cooldownTimer.stop();
}

void DesktopLoginPage::_tick()
{
    if (_cooldown <= 1) {
        _cooldown = 0;
    } else {
        --_cooldown;
        _cooldownTimer.start(1000, [this] { _tick(); });
    }
    _refreshSendButton();
}

void DesktopLoginPage::_submitOtp()
{
    const bool phone = _segment == AuthSegment::phoneCode;
    const QString address = (phone ? _phone : _email)->text().trimmed();
    const QString code = _code->text().trimmed();
    if (phone ? !loginPhoneOk(address) : !loginEmailOk(address)) {
        _toast(trKey(phone ? QStringLiteral("login_invalid_phone") : QStringLiteral("login_invalid_email")));
        return;
    }
    if (code.isEmpty()) {
        _toast(trKey(QStringLiteral("login_enter_verification_code")));
        return;
    }
    _submit([phone, address, code](QObject *context, auto done) {
        if (phone)
            HuboPhoneAuthApi::loginWithPhone(address, code, context, done);
        else
            HuboEmailAuthApi::loginWithEmail(address, code, context, done);
    });
}

void DesktopLoginPage::_submitPassword()
{
    const QString account = _account->text().trimmed();
    if (_china ? !loginAccountOkPasswordCn(account) : !loginEmailOk(account)) {
        _toast(trKey(_china ? QStringLiteral("login_invalid_account_cn") : QStringLiteral("login_invalid_email")));
        return;
    }
    const QString password = _password->text().trimmed();
    if (password.isEmpty()) {
        _toast(trKey(QStringLiteral("login_enter_password")));
        return;
    }
    _submit([account, password](QObject *context, auto done) {
        HuboPasswordAuthApi::loginWithPassword(account, password, context, done);
    });
}

void DesktopLoginPage::_submit(
    std::function<void(QObject *, std::function<void(const ServiceResult<QString> &)>)> login)
{
    if (_submitting)
        return;
    _setSubmitting(true);
    login(this, [this](const ServiceResult<QString> &token) {
        if (_leftScreen())
            return;
        _setSubmitting(false);
        if (!token.value || token.value->isEmpty()) {
            _toast(token.error && !token.error->isEmpty() ? *token.error
                                                          : trKey(QStringLiteral("login_failed_generic")));
            return;
        }
        QPointer<DesktopLoginPage> page(this);
        CloudAuthStorage::persist(*token.value, [page, onLoginSuccess = _onLoginSuccess](const ServiceFlag &) {
            // A store that does not answer keeps the token for this run; the login holds either way.
            if (onLoginSuccess)
                onLoginSuccess();
            if (!page || page->_leftScreen())
                return;
            // Once a run, the dialog stays to say that this login will not be remembered.
            static bool toldThisRunOnly = false;
            if (CloudAuthStorage::keptForThisRunOnly() && !std::exchange(toldThisRunOnly, true))
                return page->_showNotRemembered();
            Q_EMIT page->closeRequested();
        });
    });
}

void DesktopLoginPage::_showNotRemembered()
{
    _loggedIn = true;
    _fields->setEnabled(false);
    for (QAbstractButton *tab : _tabs)
        tab->setEnabled(false);
    _notRemembered->show();
    _login->setText(trKey(QStringLiteral("ok")));
}

void DesktopLoginPage::_setSubmitting(bool submitting)
{
    _submitting = submitting;
    _login->setEnabled(!submitting);
}

void DesktopLoginPage::_toast(const QString &text)
{
    Toast::showOver(this, text);
}

bool DesktopLoginPage::_leftScreen() const
{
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
    painter.setClipPath(page);
    painter.fillRect(rect(), QColor(0xFFEAF3FF));
    // The picture side: soft shapes in the accent colour stand in for artwork.
    const QRectF left(0, 0, width() * 46.0 / 100, height());
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(6, 112, 232, 40));
    painter.drawEllipse(QPointF(left.center().x(), left.center().y()), left.width() * 0.35, left.width() * 0.35);
    painter.setBrush(QColor(6, 112, 232, 70));
    painter.drawRoundedRect(QRectF(left.center() - QPointF(50, 35), QSizeF(100, 70)), 8, 8);
}

void showDesktopLoginDialog(QWidget *context, std::function<void()> closed, bool china)
{
    if (!context || !context->isVisible()) {
        if (closed)
            closed();
        return;
    }
    auto *page = new DesktopLoginPage([] { cloudAuthLoginSuccessProvider().trigger(); }, china);
    const auto place = [page](PopupLayer *layer) {
        page->setFixedSize(qMax(0, qMin(pageMaxWidth, layer->width() - 2 * 48)),
                           qMax(0, qMin(pageMaxHeight, layer->height() - 2 * 40)));
        page->move((layer->width() - page->width()) / 2, (layer->height() - page->height()) / 2);
    };
    PopupLayer *layer = openDimmedLayer(
        context, page, 0.4,
        [closed = std::move(closed)](const std::optional<QString> &) {
            if (closed)
                closed();
        },
        place);
    QObject::connect(page, &DesktopLoginPage::closeRequested, layer, [layer] { layer->closeWith(std::nullopt); });
}
