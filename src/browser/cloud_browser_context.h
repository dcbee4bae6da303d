#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class QWidget;

// What the browser asks of the screen it lives on. Every call may be left empty (nothing happens).
struct CloudBrowserHooks {
    std::function<void()> changed; // the state changed: redraw
    // Only the selections changed: the tiles shown stay, only their selected look changes. `changed` runs
    // instead when this is left empty.
    std::function<void()> selectionChanged;
    std::function<void(const QString &text)> snack;
    std::function<void(const QString &text)> toast;
    // Opens the login dialog; `closed` runs when it is gone.
    std::function<void(std::function<void()> closed)> login;
    // Asks a yes-or-no question (a translation key); `answered` gets true only for "ok".
    std::function<void(const QString &questionKey, std::function<void(bool)> answered)> confirm;
    // A folder's name editor takes the keyboard with its whole text selected.
    std::function<void(const QString &folderId)> focusFolderEditor;
    // A folder's name editor selects its whole text (after a refused name).
    std::function<void(const QString &folderId)> selectFolderName;
    // A folder's name editor gives up the keyboard.
    std::function<void(const QString &folderId)> unfocusFolderEditor;
    // The browser moved to another folder (before it redraws).
    std::function<void()> navigated;
    // The widget the browser is drawn in: a step that runs long shows the loading overlay over its window.
    std::function<QWidget *()> view;
};

// What every part of the cloud browser shares: the screen's hooks, the login check and the ways a part tells
// of a change or a failure. The parts hold it by reference; it lives as long as they do.
class CloudBrowserContext : public QObject {
    Q_OBJECT
public:
    explicit CloudBrowserContext(CloudBrowserHooks hooks, QObject *parent = nullptr);

    const CloudBrowserHooks &hooks() const { return _hooks; }

    void changed() const;
    void selectionChanged() const;
    void toast(const QString &text) const;
    void snack(const QString &text) const;
    // A read that failed: its error as a snack, or for an expired login the login dialog with the reason. Nothing
    // while the page is not shown: a reload the user did not watch (a save elsewhere raised the cloud-files counter)
    // must not cover what that save shows.
    void showLoadFailure(const std::optional<QString> &error) const;
    // For an expired login: the login dialog, with the reason as a toast over it, and true.
    bool offerLoginIfUnauthorized(const std::optional<QString> &error) const;
    // Continues when logged in, else after a login in the dialog; nothing when the dialog closes without one.
    void afterLoginCheck(std::function<void()> proceed);
    // The failure of a change: the login dialog for an expired login, else the error or the fallback as a toast.
    void showFailure(const std::optional<QString> &error, const QString &fallbackText) const;

private:
    CloudBrowserHooks _hooks;
};
