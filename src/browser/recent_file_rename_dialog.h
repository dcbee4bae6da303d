#pragma once

#include "browser/label_files_chrome.h"

#include <functional>
#include <optional>

class PopupLayer;
class QLineEdit;
class QPushButton;

// The rename dialog of the recent files: a card 400 px wide with the title "home_recent_menu_rename" and a
// close icon, a single-line field (focused with the old title selected, blue border while focused, a clear button
// while it holds text), and "cancel" and "ok". The close icon and "cancel" ask to cancel; "ok" always asks to
// confirm, Enter only when the trimmed text is not empty. Any text can be typed: the storage decides what a file
// name may be.
class RecentFileRenameDialog : public LabelFilesDialogCard {
    Q_OBJECT
public:
    static constexpr int cardWidth = 400;

    explicit RecentFileRenameDialog(const QString &title, QWidget *parent = nullptr);

    // Shows the dialog over the window of `context` on a barrier of black at 40 %; `done` gets the trimmed
    // text on confirm, or none on cancel, on a click on the barrier and when the trimmed text is empty.
    static PopupLayer *show(QWidget *context, const QString &title,
                            std::function<void(const std::optional<QString> &newTitle)> done);

    QLineEdit *field() const { return _field; }
    QPushButton *okButton() const { return _ok; }
    QPushButton *cancelButton() const { return _cancel; }

Q_SIGNALS:
    void cancelRequested();
    void confirmRequested();

private:
    QLineEdit *_field;
    QPushButton *_ok;
    QPushButton *_cancel;
};
