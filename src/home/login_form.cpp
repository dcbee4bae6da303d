/*
 * Lays out the login form and shows the state it is told, without deciding anything about the
 * login. Presses go out as signals, and the show methods bring the resulting state back in. Each
 * mode has its page in a stack, but the code field and its send button exist once and move between
 * the two code pages. The constructor leaves the tabs without their look, the send button without
 * a caption and the code row outside the pages, so showSegment() and showSend() must be called
 * before the form is first seen.
 */
#include "home/login_form.h"

#include "forms/dimmed_layer.h"
#include "home/login_form_widgets.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"
#include "platform/word_breaks.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const char *tabKey(AuthSegment segment)
{
    switch (segment) {
    case AuthSegment::password: return "login_tab_password";
    case AuthSegment::phoneCode: return "login_tab_phone";
    case AuthSegment::emailCode: return "login_tab_email";
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new mode lacks its key.
    return "";
}

// The page of the field stack that shows a mode.
int pageOf(AuthSegment segment)
{
    // These indexes must match the order in which _buildFields() adds the pages.
    return segment == AuthSegment::password ? 0 : segment == AuthSegment::phoneCode ? 1 : 2;
}

} // namespace

LoginForm::LoginForm(bool china, QWidget *parent) : QWidget(parent)
{
    setMaximumWidth(maxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    column->addWidget(new AppMark, 0, Qt::AlignLeft);
    column->addWidget(makeDialogTitle(trKey(QStringLiteral("login_welcome_title")), 24));
    column->addLayout(_buildTabs(china));
    column->addWidget(_buildFields(china));
    column->addWidget(_buildLoginButton());
    _notRemembered = new QLabel;
    _notRemembered->setObjectName(QStringLiteral("loginNotRemembered"));
    setWrappedText(_notRemembered, trKey(QStringLiteral("login_not_remembered")));
    _notRemembered->setStyleSheet(QStringLiteral("color: #4E5969; font-size: 13px;"));
    // Hidden explicitly, or it would appear together with the form.
    _notRemembered->hide();
    column->addWidget(_notRemembered);
}

QLayout *LoginForm::_buildTabs(bool china)
{
    auto *tabs = new QHBoxLayout;
    tabs->setSpacing(12);
    // Outside China there is no phone tab, but its page is still built, so pageOf() holds for both
    // cases.
    QList<AuthSegment> segments{AuthSegment::password};
    if (china)
        segments.append(AuthSegment::phoneCode);
    segments.append(AuthSegment::emailCode);
    for (AuthSegment segment : segments) {
        // _tabs is empty only before the first tab, so a line goes between tabs and not before
        // them: three tabs get two lines.
        if (!_tabs.isEmpty()) {
            auto *line = new QWidget;
            line->setFixedSize(1, 14);
            line->setStyleSheet(QStringLiteral("background: #DCDFE6;"));
            tabs->addWidget(line);
        }
        auto *tab = new QPushButton(trKey(QString::fromLatin1(tabKey(segment))));
        tab->setFlat(true);
        tab->setCursor(Qt::PointingHandCursor);
        // Tabs are found by this property and not by their place in _tabs, which varies: e-mail is
        // at index 2 in China and at 1 elsewhere.
        tab->setProperty("segment", int(segment));
        // The press only reports the choice; the tab changes its look when showSegment() is
        // called.
        connect(tab, &QPushButton::clicked, this, [this, segment] { Q_EMIT segmentChosen(segment); });
        _tabs.append(tab);
        tabs->addWidget(tab);
    }
    tabs->addStretch(1);
    return tabs;
}

QWidget *LoginForm::_buildCodeRow()
{
    _code = loginDigitsField("hint_verification_code", 8);
    // Replaces the framed look from loginField(): the frame belongs to _codeRow, so that the field
    // and the send button look like one box.
    _code->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0 10px;"
                                        " font-size: 14px; min-height: 40px; }"));
    // The row's frame depends on the focus of the field inside it, so eventFilter() has to watch
    // the field.
    _code->installEventFilter(this);
    _send = new QPushButton;
    _send->setFlat(true);
    _send->setCursor(Qt::PointingHandCursor);
    connect(_send, &QPushButton::clicked, this, &LoginForm::sendPressed);
    _codeRow = new QWidget;
    _codeRow->setObjectName(QStringLiteral("loginCodeRow"));
    _codeRow->setAttribute(Qt::WA_StyledBackground);
    auto *codeLine = new QHBoxLayout(_codeRow);
    codeLine->setContentsMargins(1, 1, 10, 1);
    codeLine->addWidget(_code, 1);
    codeLine->addWidget(_send);
    return _codeRow;
}

QWidget *LoginForm::_buildFields(bool china)
{
    // The limit of 11 digits is the length that loginPhoneOk() asks for.
    _phone = loginDigitsField("hint_phone_number", 11);
    _email = loginField("hint_email");
    _email->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase);
    _account = loginField(china ? "hint_password_login_id_cn" : "hint_password_login_id_intl");
    _password = loginField("hint_password");
    _password->setEchoMode(QLineEdit::Password);
    _buildCodeRow();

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
    // A code page holds its field and a stretch, so index 1 puts the note right under the field.
    // showSegment() later inserts the code row at 1 as well, which gives the order field, code
    // row, note.
    for (int index : {1, 2})
        static_cast<QVBoxLayout *>(_fields->widget(index)->layout())->insertWidget(1, loginCannotReceiveNote());
    return _fields;
}

QWidget *LoginForm::_buildLoginButton()
{
    auto *login = new LoginButton;
    login->setText(trKey(QStringLiteral("login")));
    // The dialog's main button: Enter presses it.
    login->setDefault(true);
    _login = login;
    connect(_login, &QAbstractButton::clicked, this, &LoginForm::loginPressed);
    return _login;
}

// Null for a mode without a tab, such as phoneCode outside China.
QAbstractButton *LoginForm::tab(AuthSegment segment) const
{
    for (QAbstractButton *tab : _tabs) {
        if (tab->property("segment").toInt() == int(segment))
            return tab;
    }
    return nullptr;
}

void LoginForm::showSegment(AuthSegment segment)
{
    for (QAbstractButton *tab : std::as_const(_tabs)) {
        const bool current = tab->property("segment").toInt() == int(segment);
        // Room round the caption for the focus ring.
        tab->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: 16px; font-weight: %2; border: none;"
                                          " padding: 3px 6px; }")
                               .arg(brand::css(current ? brand::blue : brand::textSecondary))
                               .arg(current ? 600 : 400));
    }
    const int page = pageOf(segment);
    // A widget has one parent, so inserting the row here takes it out of the other code page,
    // along with what is typed in it. In password mode it stays where it was, out of sight.
    if (page != 0)
        static_cast<QVBoxLayout *>(_fields->widget(page)->layout())->insertWidget(1, _codeRow);
    _fields->setCurrentIndex(page);
}

void LoginForm::showSend(bool offered, int cooldown)
{
    // While a code is being sent the cooldown is 0 and `offered` is false: the caption stays, but
    // grey and disabled. With a cooldown of 42 the button reads 42s.
    _send->setText(cooldown == 0 ? trKey(QStringLiteral("login_send_code_button"))
                                 : QString::number(cooldown) + QStringLiteral("s"));
    _send->setEnabled(offered);
    _send->setStyleSheet(QStringLiteral("QPushButton { border: none; font-size: 14px; color: %1; padding: 3px 6px; }")
                             .arg(offered ? brand::css(brand::blue) : QStringLiteral("#B0B4BB")));
    // Gives the row its first frame; without this call it would have none until the field's focus
    // changed.
    _styleCodeRow();
}

void LoginForm::_styleCodeRow()
{
    const bool focused = _code->hasFocus();
    // The name selector keeps the border on the row itself; a bare rule would reach the field and
    // the button inside it too.
    _codeRow->setStyleSheet(QStringLiteral("#loginCodeRow { background: white; border-radius: 6px; border: %1; }")
                                .arg(focused ? QStringLiteral("1.2px solid ") + brand::css(brand::blue)
                                             : QStringLiteral("1px solid #DCDFE6")));
}

void LoginForm::showSubmitting(bool submitting)
{
    // Disabling blocks a second press and is also what makes LoginButton paint its spinner.
    _login->setEnabled(!submitting);
}

void LoginForm::showNotRemembered()
{
    // Disabling the stack disables everything on its pages, the code row and the send button
    // included.
    _fields->setEnabled(false);
    for (QAbstractButton *tab : std::as_const(_tabs))
        tab->setEnabled(false);
    _notRemembered->show();
    // The button is not enabled here, so showSubmitting(false) must come first; the controller
    // emits its signals in that order. A press still emits loginPressed(), so the receiver must
    // ask the controller's loggedIn() to know that it now means closing.
    _login->setText(trKey(QStringLiteral("ok")));
}

bool LoginForm::eventFilter(QObject *watched, QEvent *event)
{
    // Qt moves the focus before it sends these events, so hasFocus() already gives the new state.
    // The event is only watched and still reaches the field.
    if (watched == _code && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _styleCodeRow();
    return QWidget::eventFilter(watched, event);
}
