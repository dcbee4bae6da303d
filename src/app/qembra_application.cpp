#include "app/qembra_application.h"

#include "app/label_page_services_setup.h"
#include "app/launch_args.h"
#include "app/web_view_module.h"
#include "app/window_options.h"
#include "elements/label_picture_store.h"
#include "home/customer_service_web_view.h"
#include "model/label_fonts.h"
#include "platform/assets.h"
#include "platform/drawing_threads.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/web_picture_download.h"

#include <QApplication>
#include <QPalette>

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
    QApplication::setStyle(new FocusMarkStyle);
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
    // The stored login is asked for first, so that its answer is on its way while the window is made; the window
    // shows without waiting for it (a locked keyring may wait for the user, a missing one for a time-out), and what
    // needs the login waits for the answer itself.
    CloudAuthStorage::restore();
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
    showMainWindow(*window);
    return session;
}

int runQembra(int argc, char **argv)
{
    QApplication application(argc, argv);
    const DrawingThreadsEndBeforeApplication drawingThreadsEnd;
    QApplication::setApplicationName(QStringLiteral("Qembra"));
    QApplication::setOrganizationName(QStringLiteral("Qembra"));
    const std::unique_ptr<QembraSession> session =
        startQembra(application.arguments().mid(1), defaultInstanceChannel());
    // A later start has handed its arguments over.
    if (!session)
        return 0;
    return application.exec();
}
