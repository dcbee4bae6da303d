/*
 * Passes what the browser parts want shown to the screen's hooks and gathers the login handling
 * around them. An empty hook is skipped, except that a selection change falls back to the full
 * redraw. Both ways of showing a failure try `offerLoginIfUnauthorized` first, so an expired login
 * leads to the dialog and other errors end as a snack or a toast.
 */
#include "browser/cloud_browser_context.h"

#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/service_errors.h"
#include "services/service_texts.h"

#include <QPointer>
#include <QWidget>

CloudBrowserContext::CloudBrowserContext(CloudBrowserHooks hooks, QObject *parent)
    : QObject(parent), _hooks(std::move(hooks))
{
}

void CloudBrowserContext::changed() const
{
    if (_hooks.changed)
        _hooks.changed();
}

void CloudBrowserContext::selectionChanged() const
{
    if (_hooks.selectionChanged)
        _hooks.selectionChanged();
    else
        changed();
}

void CloudBrowserContext::toast(const QString &text) const
{
    if (_hooks.toast)
        _hooks.toast(text);
}

void CloudBrowserContext::snack(const QString &text) const
{
    if (_hooks.snack)
        _hooks.snack(text);
}

void CloudBrowserContext::showLoadFailure(const std::optional<QString> &error) const
{
    QWidget *view = _hooks.view ? _hooks.view() : nullptr;
    // The visibility test comes first, so a hidden page opens no login dialog either. Without a
    // view to ask, the failure is shown.
    if ((view && !view->isVisible()) || offerLoginIfUnauthorized(error))
        return;
    snack(trKey(QStringLiteral("cloud_load_failed_msg"), {{QStringLiteral("msg"), localizedCloudError(error)}}));
}

bool CloudBrowserContext::offerLoginIfUnauthorized(const std::optional<QString> &error) const
{
    // A missing error compares unequal to the text, so it counts as no login problem.
    if (error != QString(ServiceError::cloudUnauthorized))
        return false;
    if (_hooks.login)
        _hooks.login({});
    // Over the dialog, the user reads why it opened (an expired login, forgotten by now).
    toast(localizedCloudError(error));
    return true;
}

void CloudBrowserContext::afterLoginCheck(std::function<void()> proceed)
{
    if (CloudAuthStorage::isLoggedIn())
        return proceed();
    if (!_hooks.login)
        return;
    QPointer<CloudBrowserContext> self(this);
    _hooks.login([self, proceed] {
        // The dialog's closing does not tell how it ended, so the login is read again; `self`
        // covers a context destroyed meanwhile.
        if (self && CloudAuthStorage::isLoggedIn())
            proceed();
    });
}

void CloudBrowserContext::showFailure(const std::optional<QString> &error, const QString &fallbackText) const
{
    if (offerLoginIfUnauthorized(error))
        return;
    // A missing or empty error has no text of its own, so the fallback takes over.
    if (error && !error->isEmpty())
        return toast(localizedCloudError(error));
    toast(fallbackText);
}
