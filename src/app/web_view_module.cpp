#include "app/web_view_module.h"

#include "home/web/web_engine_customer_service_view.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QOpenGLContext>
#include <QtDebug>

// Qt's setter of the context every later OpenGL context shares with: what Qt calls while it builds the
// application object when AA_ShareOpenGLContexts is set.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext *context);

namespace {

// The web engine shows its pages through textures shared with the application's global OpenGL context.
// Asked for at start (AA_ShareOpenGLContexts), Qt makes that context while it builds the application object,
// loading the OpenGL driver on every start; it is made here instead, before the engine is loaded.
void ensureGlobalShareContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    auto *context = new QOpenGLContext;
    context->setFormat(QSurfaceFormat::defaultFormat());
    // A platform without OpenGL gets none, as Qt would have made none at start.
    if (!context->create()) {
        delete context;
        return;
    }
    qt_gl_set_global_share_context(context);
    // After the engine's own clean-up, which was registered later.
    qAddPostRoutine([] {
        delete QOpenGLContext::globalShareContext();
        qt_gl_set_global_share_context(nullptr);
    });
}

} // namespace

std::unique_ptr<CustomerServiceWebView> newCustomerServiceWebViewFrom(const QString &folder)
{
    // The module stays loaded for the life of the program: its views and their code outlive any one call.
    static QLibrary module;
    if (!module.isLoaded()) {
        ensureGlobalShareContext();
        module.setFileName(QDir(folder).filePath(QStringLiteral("qembra_home_web")));
        if (!module.load()) {
            qWarning().noquote() << QStringLiteral("[CustomerService] the web view module is not there: %1")
                                        .arg(module.errorString());
            return nullptr;
        }
    }
    const auto make = reinterpret_cast<NewWebEngineCustomerServiceView>(
        module.resolve(newWebEngineCustomerServiceViewSymbol));
    if (!make) {
        qWarning().noquote() << QStringLiteral("[CustomerService] the web view module has no entry: %1")
                                    .arg(module.errorString());
        return nullptr;
    }
    return std::unique_ptr<CustomerServiceWebView>(make());
}
