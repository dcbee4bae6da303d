#include "app/qembra_application.h"

#include "app/label_page_services_setup.h"
#include "app/launch_args.h"
#include "app/web_view_module.h"
#include "app/window_options.h"
#include "elements/label_picture_store.h"
#include "home/customer_service_web_view.h"
#include "model/label_fonts.h"
#include "platform/assets.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/web_picture_download.h"

#include <QApplication>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QtDebug>

namespace {

// A token store that waits for the user (a locked keyring asking for its password) must not keep
// the window from showing.
constexpr int tokenRestoreWaitMs = 3000;

struct MainWindowShowing {
    QPointer<QBDesktopHomePage> window; // none until built
    bool tokenAnswered = false;
    bool shown = false;

    void showOnce(const char *lateNote)
    {
        if (!window || std::exchange(shown, true))
            return;
        if (lateNote)
            qWarning().noquote() << lateNote;
        showMainWindow(*window);
    }
};

} // namespace

void applyApplicationLook()
{
    QApplication::setApplicationDisplayName(trKey(QStringLiteral("Qembra")));
    QFont font = QApplication::font();
    font.setFamilies(interfaceFontFamilies());
    QApplication::setFont(font);
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Highlight, QColor(0x67, 0x3A, 0xB7));
    palette.setColor(QPalette::Link, QColor(0x67, 0x3A, 0xB7));
    QApplication::setPalette(palette);
}

void installWebPictureSource()
{
    LabelPictureStore::instance().setWebSource(
        [](const QString &address, QObject *context, std::function<void(std::optional<QByteArray>)> done) {
            downloadWebPicture(address, context, std::move(done));
        });
}

std::unique_ptr<QembraSession> startQembra(const QStringList &arguments, const InstanceChannel &channel)
{
    pendingQblPaths() = labelPathsAmong(arguments);
    auto session = std::make_unique<QembraSession>();
    session->instance = ensureSingleInstance(arguments, channel);
    if (!session->instance)
        return nullptr;
    // The window is shown once: when the token store has answered and the window is built, or after the
    // wait, whichever comes first. The store is asked first so that its answer is on its way while the
    // translations, the look and the window are made.
    auto showing = std::make_shared<MainWindowShowing>();
    CloudAuthStorage::restore([showing](const ServiceFlag &) {
        showing->tokenAnswered = true;
        showing->showOnce(nullptr);
    });
    Translations::instance().load(assetPath(QStringLiteral("translations")), systemTranslationLanguage());
    applyApplicationLook();
    installWebPictureSource();
    setUpLabelPageServices();
    customerServiceWebViewFactory() = [] {
        return newCustomerServiceWebViewFrom(QCoreApplication::applicationDirPath());
    };

    session->window = std::make_unique<QBDesktopHomePage>();
    QBDesktopHomePage *window = session->window.get();
    QObject::connect(session->instance.get(), &SingleInstanceHandler::argumentsReceived, window,
                     [window](const QStringList &handedOver) {
                         publishHandedOverLabelPaths(handedOver);
                         bringToFront(*window);
                     });
    showing->window = window;
    if (showing->tokenAnswered)
        showing->showOnce(nullptr);
    QTimer::singleShot(tokenRestoreWaitMs, window, [showing] {
        showing->showOnce("[Startup] the token store has not answered yet; showing the window");
    });
    return session;
}

int runQembra(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qembra"));
    QApplication::setOrganizationName(QStringLiteral("Qembra"));
    const std::unique_ptr<QembraSession> session =
        startQembra(application.arguments().mid(1), defaultInstanceChannel());
    // A later start has handed its arguments over.
    if (!session)
        return 0;
    return application.exec();
}
