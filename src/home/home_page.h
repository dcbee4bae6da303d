#pragma once

#include <QWidget>

#include <optional>

class HomeRightSidebar;
class QAbstractButton;
class QPushButton;
class QVBoxLayout;

// The page of the home tab: the left menu (new label, open, the menu entries, the shortcut help), the
// content of the chosen entry and the right sidebar's slot. It lives as long as the home tab, so the chosen
// entry survives switching tabs; the content is built anew on every change of the entry.
class QBHomePage : public QWidget {
    Q_OBJECT
public:
    static constexpr int menuWidth = 208;

    explicit QBHomePage(QWidget *parent = nullptr);

    int menuIndex() const { return _menuIndex; }
    QWidget *content() const { return _content; }
    QAbstractButton *newLabelButton() const { return _newLabelButton; }
    QAbstractButton *openButton() const { return _openButton; }
    QAbstractButton *menuEntry(int index) const;
    QAbstractButton *shortcutsButton() const { return _shortcutsButton; }
    HomeRightSidebar *sidebar() const { return _sidebar; }

    // Opens a recent entry as a label tab: the local file when it reads (on a worker thread, the tab opens once
    // it is read), else the cloud label it names.
    void openRecentEntry(const QString &path, const std::optional<QString> &cloudId,
                         std::optional<qint64> cloudVersion);

private:
    QWidget *_buildMenu();
    void _selectMenu(int index);
    void _showContent();
    void _openLabelFile();
    // The cloud label a recent entry names, when its file could not be read (`failure` says why) or it is a
    // cloud address; the failure is shown when it names none.
    void _openRecentCloudLabel(const QString &path, const QString &failure, const std::optional<QString> &entryCloudId,
                               std::optional<qint64> entryCloudVersion);

    int _menuIndex = 0;
    QAbstractButton *_newLabelButton;
    QAbstractButton *_openButton;
    QAbstractButton *_shortcutsButton = nullptr;
    QList<QAbstractButton *> _menuEntries;
    QVBoxLayout *_contentSlot;
    QWidget *_content = nullptr;
    HomeRightSidebar *_sidebar;
    QStringList _openingCloudIds; // a cloud label on its way is not asked for again meanwhile
};
