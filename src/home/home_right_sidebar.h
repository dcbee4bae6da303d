#pragma once

#include "editor/label_page_services.h"
#include "print/printing_service.h"

#include <QList>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class HomeAccountState;
class HomeCloudCard;
class HomePrinterCard;
class HomeUserCard;
class QAbstractButton;

// The right-hand column of the home page: the AI button, the user card (the guest's login, or the user's
// menu with the personal centre and logout), the cloud card (the account's labels against its quota) and the
// printer card. The account it shows follows the login token (HomeAccountState).
class HomeRightSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 230;

    // `printing` is the system's printing service unless one is given.
    explicit HomeRightSidebar(int menuIndex, std::shared_ptr<PrintingService> printing = nullptr,
                              QWidget *parent = nullptr);
    ~HomeRightSidebar() override;

    // The home page's menu changed: the printers are listed again (the old list stays until then).
    void setMenuIndex(int menuIndex);

    QAbstractButton *aiGenerateButton() const { return _aiGenerateButton; }
    HomeUserCard *userCard() const { return _userCard; }
    HomeCloudCard *cloudCard() const { return _cloudCard; }
    HomePrinterCard *printerCard() const { return _printerCard; }
    bool printersLoading() const { return _printersLoading; }
    const QList<PrinterRecord> &printers() const { return _printers; }

    // The masked phone number of the user card.
    static QString _maskPhone(const std::optional<QString> &text);

    // One AI generation from the home: for the selected label tab (continuing it when it has elements and a
    // stored prompt), else a new tab.
    void _homeAiGenerate(const QString &prompt, RequestCancellation *cancellation, bool deepThinking,
                         std::function<void(const AiGenerateResult &)> done);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QWidget *_buildColumn();
    void _showState();
    void _showPrinters();
    void _loadPrinterList();
    void _dismissHomePrinterListHint();
    void _openLoggedInMenu();
    void _handleAiGenerateFromHome();

    int _menuIndex;
    const std::shared_ptr<PrintingService> _printing;
    bool _started = false;
    HomeAccountState *_account;

    QList<PrinterRecord> _printers;
    bool _printersLoading = true;
    int _printerListing = 0;
    bool _printerHint = false;

    QAbstractButton *_aiGenerateButton;
    HomeUserCard *_userCard;
    HomeCloudCard *_cloudCard;
    HomePrinterCard *_printerCard;
};
