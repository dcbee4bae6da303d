#include "home/home_right_sidebar.h"

#include "forms/busy_spinner.h"
#include "forms/fade_menu.h"
#include "forms/pixel_text.h"
#include "home/desktop_login_page.h"
#include "home/desktop_personal_center_dialog.h"
#include "home/home_avatar.h"
#include "home/home_icons.h"
#include "home/home_sidebar_widgets.h"
#include "home/voice_input_dialog.h"
#include "model/home_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "print/printer_list_top_hint.h"
#include "print/qb_printer_list_hint.h"
#include "print/qt_printing_service.h"
#include "services/cloud_auth_storage.h"
#include "services/label_cloud_save_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

// A text of the narrow column: it wraps onto further lines rather than lose its end.
QLabel *sidebarText(const QString &text, int px, const QColor &colour, bool semiBold = false)
{
    QLabel *label = pixelText(text, px, colour, semiBold);
    label->setMinimumWidth(0);
    label->setWordWrap(true);
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// A stack as tall as its shown page needs at its width, so that the page's wrapped texts get their lines.
class WrappingStack : public QStackedWidget {
public:
    bool hasHeightForWidth() const override { return currentWidget() && currentWidget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return currentWidget() ? currentWidget()->heightForWidth(width) : QStackedWidget::heightForWidth(width);
    }
};

QLabel *iconLabel(HomeIcon icon, int size, const QColor &colour)
{
    auto *label = new QLabel;
    label->setPixmap(homeIcon(icon, size, colour).pixmap(size, size));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

HomeRightSidebar::HomeRightSidebar(int menuIndex, PrintingService *printing, QWidget *parent)
    : QWidget(parent), _menuIndex(menuIndex), _printing(printing)
{
    setObjectName(QStringLiteral("homeRightSidebar"));
    setFixedWidth(sidebarWidth);
    if (!_printing) {
        _ownedPrinting = std::make_shared<QtPrintingService>(this);
        _printing = _ownedPrinting.get();
    }

    auto *ai = new AiGenerateButton;
    ai->setToolTip(trKey(QStringLiteral("ai_generate_label")));
    connect(ai, &QAbstractButton::clicked, this, &HomeRightSidebar::_handleAiGenerateFromHome);
    _aiGenerateButton = ai;

    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("homeSidebarBody"));
    body->setFixedWidth(sidebarWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(12, 16, 12, 12);
    column->setSpacing(12);
    column->addWidget(_aiGenerateButton, 0, Qt::AlignHCenter);
    column->addWidget(_buildUserCard());
    column->addWidget(_buildCloudCard());
    column->addWidget(_buildPrinterCard(), 1);
    // A low window scrolls the column instead of growing the page's least height.
    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The column lies on the page's own ground. No style sheet here or in the cards: one restyles
    // everything under it each time a widget moves in, which cost the start several milliseconds.
    scroll->viewport()->setAutoFillBackground(false);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);

    // A login anywhere: after the frame the sidebar fetches the new user's data.
    connect(&cloudAuthLoginSuccessProvider(), &ObservableBase::changed, this, [this] {
        programTimers().schedule(0, this, [this] {
            _profile.reset();
            _profileToken.reset();
            _countToken.reset();
            _showState();
            _syncProfile();
            _syncCloudLabelCount();
        });
    });
    connect(&cloudFilesRefreshProvider(), &ObservableBase::changed, this, [this] {
        _countToken.reset();
        programTimers().schedule(0, this, [this] { _syncCloudLabelCount(); });
    });
    // A token that the store restores after the window is shown, or any other change of it: the cards follow.
    connect(&CloudAuthStorage::tokenChanges(), &ObservableBase::changed, this, [this] {
        programTimers().schedule(0, this, [this] {
            _showState();
            _syncProfile();
            _syncCloudLabelCount();
        });
    });
    _showState();
}

HomeRightSidebar::~HomeRightSidebar() = default;

QWidget *HomeRightSidebar::_buildUserCard()
{
    auto *card = new ClickableCard(QStringLiteral("homeUserCard"));
    // The card does what it shows: the guest's card logs in.
    connect(card, &ClickableCard::clicked, this, [this] {
        if (_userTexts->currentIndex() == 0)
            _openLogin();
    });
    _userCard = card;
    _avatar = new HomeAvatar(52, false);

    auto *guest = new QWidget;
    auto *guestColumn = new QVBoxLayout(guest);
    guestColumn->setContentsMargins(0, 0, 0, 0);
    guestColumn->setSpacing(4);
    guestColumn->addWidget(sidebarText(trKey(QStringLiteral("guest_not_logged_in")), 17, QColor(0xFF1F2329), true));
    guestColumn->addWidget(sidebarText(trKey(QStringLiteral("guest_login_prompt")), 13, QColor(0xFF8A8F99)));

    auto *loading = new QWidget;
    auto *loadingRow = new QHBoxLayout(loading);
    loadingRow->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new BusySpinner(20, 2);
    spinner->setFixedHeight(40);
    loadingRow->addWidget(spinner, 0, Qt::AlignLeft);

    auto *user = new QWidget;
    auto *nameRow = new ClickableCard(QStringLiteral("homeUserNameRow"), false);
    nameRow->setCursor(Qt::PointingHandCursor);
    connect(nameRow, &ClickableCard::clicked, this, &HomeRightSidebar::_openLoggedInMenu);
    _nameRow = nameRow;
    _name = new ElidedLabel;
    QFont nameFont = _name->font();
    nameFont.setPixelSize(17);
    nameFont.setWeight(QFont::DemiBold);
    _name->setFont(nameFont);
    _name->setObjectName(QStringLiteral("homeUserName"));
    auto *nameLine = new QHBoxLayout(nameRow);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(4);
    nameLine->addWidget(_name, 1);
    nameLine->addWidget(new DropArrow);
    _phone = sidebarText(QString(), 13, QColor(0xFF8A8F99));
    _phone->setObjectName(QStringLiteral("homeUserPhone"));
    auto *userColumn = new QVBoxLayout(user);
    userColumn->setContentsMargins(0, 0, 0, 0);
    userColumn->setSpacing(4);
    userColumn->addWidget(nameRow);
    userColumn->addWidget(_phone);

    _userTexts = new WrappingStack;
    _userTexts->addWidget(guest);
    _userTexts->addWidget(loading);
    _userTexts->addWidget(user);

    auto *row = new QHBoxLayout(card);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(_avatar);
    row->addWidget(_userTexts, 1);
    return card;
}

QWidget *HomeRightSidebar::_buildCloudCard()
{
    auto *card = new WhiteCard(QStringLiteral("homeCloudCard"));
    _ring = new CloudRing;
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(iconLabel(HomeIcon::Cloud, 18, QColor(0xFF0670E8)));
    title->addWidget(sidebarText(trKey(QStringLiteral("cloud_storage_title")), 13, QColor(0xFF1F2329), true), 1);
    title->addWidget(_ring);
    _countText = sidebarText(QString(), 13, QColor(0xFF4E5969));
    _countText->setObjectName(QStringLiteral("homeCloudCount"));
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 12, 10, 12);
    column->setSpacing(10);
    column->addLayout(title);
    column->addWidget(_countText);
    return card;
}

QWidget *HomeRightSidebar::_buildPrinterCard()
{
    auto *card = new WhiteCard(QStringLiteral("homePrinterCard"));
    auto *title = new QHBoxLayout;
    title->setSpacing(6);
    title->addWidget(iconLabel(HomeIcon::PrintImage, 18, QColor(0xFF0670E8)));
    title->addWidget(sidebarText(trKey(QStringLiteral("printer_list_title")), 14, QColor(0xFF1F2329), true), 1);
    _printerSpinner = new BusySpinner(26, 3);
    _printerSpinner->setObjectName(QStringLiteral("homePrinterSpinner"));
    _printerList = new QWidget;
    _printerTiles = new QVBoxLayout(_printerList);
    _printerTiles->setContentsMargins(0, 0, 0, 0);
    _printerTiles->setSpacing(8);
    _printerTiles->addStretch(1);
    auto *scroll = new QScrollArea;
    _printerScroll = scroll;
    scroll->setObjectName(QStringLiteral("homePrinterList"));
    scroll->setWidget(_printerList);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // White behind the printers, and a white scroll bar.
    QPalette white = scroll->palette();
    white.setColor(QPalette::Window, Qt::white);
    scroll->setPalette(white);
    scroll->verticalScrollBar()->setStyleSheet(QStringLiteral("background: white;"));
    scroll->hide();
    _printerColumn = new QVBoxLayout(card);
    _printerColumn->setContentsMargins(14, 12, 14, 12);
    _printerColumn->setSpacing(10);
    _printerColumn->addLayout(title);
    _printerColumn->addWidget(_printerSpinner, 1, Qt::AlignCenter);
    _printerColumn->addWidget(scroll, 1);
    return card;
}

void HomeRightSidebar::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // While the home page was hidden (a label tab in front) the syncs waited: a login or a cloud save made there
    // has forgotten what the cards showed, and they fetch it now. Shown again unchanged, they fetch nothing.
    const bool first = !std::exchange(_started, true);
    programTimers().schedule(0, this, [this, first] {
        _showState();
        _syncProfile();
        _syncCloudLabelCount();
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

bool HomeRightSidebar::_loggedIn() const
{
    return CloudAuthStorage::isLoggedIn();
}

QString HomeRightSidebar::ringPercent() const
{
    return static_cast<CloudRing *>(_ring)->percent();
}

void HomeRightSidebar::_showState()
{
    const bool loggedIn = _loggedIn();
    _avatar->setLoggedIn(loggedIn);
    _userCard->setCursor(loggedIn ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (!loggedIn)
        _userTexts->setCurrentIndex(0);
    else if (_profileLoading && !_profile)
        _userTexts->setCurrentIndex(1);
    else
        _userTexts->setCurrentIndex(2);
    _userTexts->updateGeometry(); // the card takes the height of the page now shown
    const std::optional<QString> nick = _profile ? _profile->nickName : std::nullopt;
    _name->setFullText(nick.value_or(QString()));
    const QString masked = _maskPhone(_profile ? _profile->phone : std::nullopt);
    _phone->setText(masked.isEmpty() ? QStringLiteral(" ") : masked);

    const qint64 count = loggedIn ? _count : 0;
    const double fraction = qBound(0.0, double(count) / cloudQuota, 1.0);
    auto *ring = static_cast<CloudRing *>(_ring);
    if (loggedIn && _countLoading)
        ring->showLoading();
    else
        ring->showFraction(fraction, loggedIn ? std::optional<int>(int(std::lround(fraction * 100))) : std::nullopt);
    _countText->setText(QStringLiteral("%1/%2").arg(count).arg(cloudQuota));
}

void HomeRightSidebar::_syncProfile()
{
    if (!isVisible())
        return;
    if (_loggedIn()) {
        const QString token = CloudAuthStorage::token().value_or(QString());
        if ((token != _profileToken || !_profile) && !_profileLoading)
            _loadProfile(token);
        return;
    }
    if (_profile || _profileToken || _count != 0 || _countToken) {
        _forgetAccount();
        _showState();
    }
}

void HomeRightSidebar::_loadProfile(const QString &token)
{
    _profileLoading = true;
    _showState();
    HuboProfileApi::fetchProfile(this, [this, token](const HuboProfileResult &profile) {
        _profileLoading = false;
        _profile = profile;
        _profileToken = token;
        _showState();
    });
}

void HomeRightSidebar::_syncCloudLabelCount()
{
    if (!isVisible())
        return;
    if (_loggedIn()) {
        const QString token = CloudAuthStorage::token().value_or(QString());
        if (!_countLoading && token != _countToken)
            _fetchCloudLabelCount(token);
        return;
    }
    if (_count != 0 || _countToken || _countLoading) {
        _count = 0;
        _countToken.reset();
        _countLoading = false;
        _showState();
    }
}

void HomeRightSidebar::_fetchCloudLabelCount(const QString &token)
{
    _countLoading = true;
    _showState();
    LabelCloudSaveService::list(1, LabelCloudListQuery{}, this,
                                [this, token](const ServiceResult<LabelCloudListResult> &answer) {
                                    _countLoading = false;
                                    // The count of a token that changed meanwhile is not this user's.
                                    if (CloudAuthStorage::token().value_or(QString()) == token) {
                                        _countToken = token;
                                        _count = answer.value ? answer.value->total : 0;
                                    }
                                    _showState();
                                });
}

void HomeRightSidebar::_loadPrinterList()
{
    // The card shows its spinner (or the last list) until the printers arrive; only the latest listing is shown.
    const int listing = ++_printerListing;
    loadPrinterListInBackground(*_printing, _ownedPrinting, this, [this, listing](const LoadedPrinterList &loaded) {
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
    _printerSpinner->setVisible(_printersLoading);
    _printerScroll->setVisible(!_printersLoading);
    while (_printerTiles->count() > 1) {
        QLayoutItem *item = _printerTiles->takeAt(0);
        delete item->widget();
        delete item;
    }
    for (int i = 0; i < _printers.size(); ++i) {
        auto *tile = new PrinterTile(_printers[i].name);
        _printerTiles->insertWidget(i, tile);
        tile->show();
    }
    const bool hintShown = _printerHint && !printerListHintDismissed();
    if (hintShown && !_hintBar) {
        _hintBar = new PrinterListTopHintBar([this] { _dismissHomePrinterListHint(); }, true);
        _hintBar->setObjectName(QStringLiteral("homePrinterHint"));
        _hintBar->setMinimumHeight(170);
        _printerColumn->insertWidget(1, _hintBar);
        _hintBar->show();
    } else if (!hintShown && _hintBar) {
        _hintBar->deleteLater();
        _hintBar = nullptr;
    }
}

void HomeRightSidebar::_dismissHomePrinterListHint()
{
    dismissPrinterListHintForGood();
    _printerHint = false;
    _showPrinters();
}

void HomeRightSidebar::_openLogin()
{
    showDesktopLoginDialog(this);
}

void HomeRightSidebar::_openLoggedInMenu()
{
    if (!_nameRow->isVisible())
        return;
    const QPoint anchor = _nameRow->mapTo(window(), QPoint(0, _nameRow->height()));
    const QList<FadeMenuItem> items = {
        {QStringLiteral("profile"), trKey(QStringLiteral("menu_personal_info"))},
        {QStringLiteral("logout"), trKey(QStringLiteral("logout")), true},
    };
    const QPointer<HomeRightSidebar> alive(this);
    FadeMenu::show(this, items, anchor, [alive](const std::optional<QString> &chosen) {
        if (!alive || !chosen)
            return;
        if (*chosen == QStringLiteral("profile")) {
            const std::optional<QString> nick = alive->_profile ? alive->_profile->nickName : std::nullopt;
            showDesktopPersonalCenterDialog(alive, nick.value_or(QString()));
        } else if (*chosen == QStringLiteral("logout")) {
            CloudAuthStorage::clear([alive](const ServiceFlag &) {
                if (!alive)
                    return;
                alive->_forgetAccount();
                alive->_showState();
            });
        }
    });
}

void HomeRightSidebar::_forgetAccount()
{
    _profile.reset();
    _profileToken.reset();
    _profileLoading = false;
    _count = 0;
    _countToken.reset();
    _countLoading = false;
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
