#pragma once

#include "editor/label_page_services.h"
#include "forms/elided_label.h"
#include "print/printing_service.h"
#include "services/hubo_profile_api.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class BusySpinner;
class HomeAvatar;
class QAbstractButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

// The right-hand column of the home page: the AI button, the user card (the guest's login, or the user's
// menu with the personal centre and logout), the cloud card (the account's labels against a quota of 30)
// and the printer card. It keeps the user and the count in step with the login token: fetched when the token
// changes, after a login and (the count) when the cloud files change; forgotten at logout.
class HomeRightSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int cloudQuota = 30;
    static constexpr int sidebarWidth = 230;

    // `printing` is the system's printing service unless one is given (which must outlive the sidebar).
    explicit HomeRightSidebar(int menuIndex, PrintingService *printing = nullptr, QWidget *parent = nullptr);
    ~HomeRightSidebar() override;

    // The home page's menu changed: the printers are listed again (the old list stays until then).
    void setMenuIndex(int menuIndex);

    QAbstractButton *aiGenerateButton() const { return _aiGenerateButton; }
    QWidget *userCard() const { return _userCard; }
    QWidget *nameRow() const { return _nameRow; }
    ElidedLabel *nameText() const { return _name; }
    QLabel *phoneText() const { return _phone; }
    QLabel *countText() const { return _countText; }
    // The percentage in the ring, empty while it shows none.
    QString ringPercent() const;
    bool printersLoading() const { return _printersLoading; }
    const QList<PrinterRecord> &printers() const { return _printers; }
    QWidget *printerHint() const { return _hintBar; }

    // The masked phone number of the user card.
    static QString _maskPhone(const std::optional<QString> &text);

    // One AI generation from the home: for the selected label tab (continuing it when it has elements and a
    // stored prompt), else a new tab.
    void _homeAiGenerate(const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                         std::function<void(const AiGenerateResult &)> done);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *_buildUserCard();
    QWidget *_buildCloudCard();
    QWidget *_buildPrinterCard();
    void _showState();
    void _showPrinters();
    bool _loggedIn() const;
    void _syncProfile();
    void _loadProfile(const QString &token);
    void _syncCloudLabelCount();
    void _fetchCloudLabelCount(const QString &token);
    void _loadPrinterList();
    void _dismissHomePrinterListHint();
    void _openLogin();
    void _openLoggedInMenu();
    void _handleAiGenerateFromHome();
    void _forgetAccount();

    int _menuIndex;
    std::shared_ptr<PrintingService> _ownedPrinting;
    PrintingService *_printing;
    bool _started = false;

    std::optional<HuboProfileResult> _profile;
    bool _profileLoading = false;
    std::optional<QString> _profileToken;
    qint64 _count = 0;
    bool _countLoading = false;
    std::optional<QString> _countToken;
    QList<PrinterRecord> _printers;
    bool _printersLoading = true;
    int _printerListing = 0;
    bool _printerHint = false;

    QAbstractButton *_aiGenerateButton;
    QWidget *_userCard;
    HomeAvatar *_avatar;
    QStackedWidget *_userTexts;
    QWidget *_nameRow;
    ElidedLabel *_name;
    QLabel *_phone;
    QWidget *_ring;
    QLabel *_countText;
    QVBoxLayout *_printerColumn;
    QWidget *_hintBar = nullptr;
    BusySpinner *_printerSpinner;
    QWidget *_printerList;
    QWidget *_printerScroll;
    QVBoxLayout *_printerTiles;
};
