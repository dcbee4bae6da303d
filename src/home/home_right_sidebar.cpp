#include "home/home_right_sidebar.h"

#include "forms/busy_spinner.h"
#include "forms/fade_menu.h"
#include "home/ai_generate_dialog.h"
#include "home/desktop_login_page.h"
#include "home/desktop_personal_center_dialog.h"
#include "home/home_account_state.h"
#include "home/home_cloud_card.h"
#include "home/home_printer_card.h"
#include "home/home_user_card.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "print/qb_printer_list_hint.h"
#include "print/qt_printing_service.h"

#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

#include <utility>

HomeRightSidebar::HomeRightSidebar(int menuIndex, std::shared_ptr<PrintingService> printing, QWidget *parent)
    : QWidget(parent), _menuIndex(menuIndex),
      _printing(printing ? std::move(printing) : std::make_shared<QtPrintingService>(this))
{
    setObjectName(QStringLiteral("homeRightSidebar"));
    setFixedWidth(sidebarWidth);
    _account = new HomeAccountState([this] { return isVisible(); }, this);
    connect(_account, &HomeAccountState::changed, this, &HomeRightSidebar::_showState);

    // A low window scrolls the column instead of growing the page's least height.
    auto *scroll = new QScrollArea;
    scroll->setWidget(_buildColumn());
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column lies on the page's own ground. No style sheet here or in the cards: one restyles
    // everything under it each time a widget moves in, which cost the start several milliseconds.
    scroll->viewport()->setAutoFillBackground(false);
    // It scrolls to the card Tab reaches: the column itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    _showState();
}

HomeRightSidebar::~HomeRightSidebar() = default;

QWidget *HomeRightSidebar::_buildColumn()
{
    auto *ai = new AiGenerateButton;
    ai->setToolTip(trKey(QStringLiteral("ai_generate_label")));
    connect(ai, &QAbstractButton::clicked, this, &HomeRightSidebar::_handleAiGenerateFromHome);
    _aiGenerateButton = ai;
    _userCard = new HomeUserCard;
    connect(_userCard, &HomeUserCard::loginWanted, this, [this] { showDesktopLoginDialog(this); });
    connect(_userCard, &HomeUserCard::menuWanted, this, &HomeRightSidebar::_openLoggedInMenu);
    _cloudCard = new HomeCloudCard;
    _printerCard = new HomePrinterCard;
    connect(_printerCard, &HomePrinterCard::hintDismissed, this, &HomeRightSidebar::_dismissHomePrinterListHint);

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("homeSidebarBody"));
    body->setFixedWidth(sidebarWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 16, 12, 12);
    column->setSpacing(12);
    column->addWidget(_aiGenerateButton, 0, Qt::AlignHCenter);
    column->addWidget(_userCard);
    column->addWidget(_cloudCard);
    column->addWidget(_printerCard, 1);
    return body;
}

void HomeRightSidebar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // While the home page was hidden (a label tab in front) the syncs waited: a login or a cloud save made there
    // has forgotten what the cards showed, and they fetch it now. Shown again unchanged, they fetch nothing.
    const bool first = !std::exchange(_started, true);
    programTimers().schedule(0, this, [this, first] {
        _showState();
        _account->sync();
        if (first)
            _loadPrinterList();
    });
}

void HomeRightSidebar::setMenuIndex(int menuIndex)
{
    if (menuIndex == _menuIndex)
        return;
    _menuIndex = menuIndex;
    _loadPrinterList();
}

void HomeRightSidebar::_showState()
{
    const bool loggedIn = _account->loggedIn();
    const std::optional<HuboProfileResult> &profile = _account->profile();
    _userCard->showUser(loggedIn, _account->profileLoading(),
                        profile ? profile->nickName.value_or(QString()) : QString(),
                        _maskPhone(profile ? profile->phone : std::nullopt));
    _cloudCard->showCount(loggedIn, _account->countLoading(), _account->count());
}

void HomeRightSidebar::_loadPrinterList()
{
    // The card shows its spinner (or the last list) until the printers arrive; only the latest listing is shown.
    const int listing = ++_printerListing;
    loadPrinterListInBackground(_printing, this, [this, listing](const LoadedPrinterList &loaded) {
        if (listing != _printerListing)
            return;
        _printers = loaded.printers;
        _printersLoading = false;
        _printerHint = loaded.hintWanted;
        _showPrinters();
    });
}

void HomeRightSidebar::_showPrinters()
{
    _printerCard->showPrinters(_printers, _printersLoading, _printerHint && !printerListHintDismissed());
}

void HomeRightSidebar::_dismissHomePrinterListHint()
{
    dismissPrinterListHintForGood();
    _printerHint = false;
    _showPrinters();
}

void HomeRightSidebar::_openLoggedInMenu()
{
    QWidget *nameRow = _userCard->nameRow();
    if (!nameRow->isVisible())
        return;
    const QPoint anchor = nameRow->mapTo(window(), QPoint(0, nameRow->height()));
    const QList<FadeMenuItem> items = {
        {QStringLiteral("profile"), trKey(QStringLiteral("menu_personal_info"))},
        {QStringLiteral("logout"), trKey(QStringLiteral("logout")), true},
    };
    const QPointer<HomeRightSidebar> alive(this);
    FadeMenu::show(this, items, anchor, [alive](const std::optional<QString> &chosen) {
        if (!alive || !chosen)
            return;
        if (*chosen == QStringLiteral("profile")) {
            const std::optional<HuboProfileResult> &profile = alive->_account->profile();
            showDesktopPersonalCenterDialog(alive, profile ? profile->nickName.value_or(QString()) : QString());
        } else if (*chosen == QStringLiteral("logout")) {
            alive->_account->logOut();
        }
    });
}

void HomeRightSidebar::_handleAiGenerateFromHome()
{
    showAiGenerateDialog(this, [this](const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                                      std::function<void(const AiGenerateResult &)> done) {
        _homeAiGenerate(prompt, cancellation, deepThinking, std::move(done));
    });
}

QString HomeRightSidebar::_maskPhone(const std::optional<QString> &text)
{
    if (!text)
        return {};
    const QString trimmed = text->trimmed();
    if (trimmed.size() <= 7)
        return trimmed;
    return trimmed.left(3) + QStringLiteral("****") + trimmed.right(4);
}
