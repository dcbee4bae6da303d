/*
 * Builds the home page as a row of menu, content area and sidebar, and opens labels chosen from
 * it. One index drives the page: choosing an entry stores it, recolours the entries, replaces the
 * content view and tells the sidebar. Views are made on demand from a table keyed by the same
 * index. Recent entries are first tried as files, unless the path itself denotes a cloud label,
 * and fall back to the cloud label they belong to. That path needs a login and ends in a tab built
 * from the fetched label.
 */
#include "home/home_page.h"

#include "browser/cloud_label_list_page.h"
#include "browser/recent_files_content.h"
#include "editor/label_file_opening.h"
#include "home/customer_service_h5_dialog.h"
#include "home/desktop_login_page.h"
#include "home/feedback_page.h"
#include "home/home_menu_buttons.h"
#include "home/home_right_sidebar.h"
#include "home/new_dialog_label.h"
#include "home/shortcut_help_dialog.h"
#include "image_print/image_print_home_content.h"
#include "model/home_provider.h"
#include "model/map_readers.h"
#include "platform/brand_palette.h"
#include "platform/loading_overlay.h"
#include "platform/save_shortcut_focus.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/label_cloud_save_service.h"
#include "services/service_answer_readers.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QToolButton>

#include <functional>
#include <memory>
#include <vector>

namespace {

struct MenuEntryTraits {
    int index;
    const char *textKey;
    HomeIcon icon;
    // Draws a line above the entry, which sets it off from the one before.
    bool dividerBefore;
};

// The menu in its order; the indices are shared with the sidebar, so the gaps between them stay.
constexpr MenuEntryTraits menuEntries[] = {
    {0, "home_recent", HomeIcon::Recent, false},
    {1, "home_my_cloud", HomeIcon::Cloud, false},
    {7, "home_image_print", HomeIcon::PrintImage, true},
    {10, "home_feedback", HomeIcon::Feedback, true},
};

QWidget *divider()
{
    auto *line = new QWidget;
    line->setFixedSize(184, 1);
    // A plain widget paints no ground of its own; with this flag it fills itself with the
    // palette's Window colour, which makes the line visible.
    line->setAutoFillBackground(true);
    QPalette grey = line->palette();
    grey.setColor(QPalette::Window, QColor(brand::frameGrey));
    line->setPalette(grey);
    return line;
}

// The content of an entry whose view is not part of the program yet.
QWidget *inDevelopment()
{
    auto *text = new QLabel(trKey(QStringLiteral("feature_in_development")));
    text->setObjectName(QStringLiteral("homeContentInDevelopment"));
    text->setAlignment(Qt::AlignCenter);
    text->setStyleSheet(QStringLiteral("color: %1; font-size: 16px;").arg(brand::css(brand::textSecondary)));
    return text;
}

// Binds the page to the callback that the recent files view calls for a chosen entry. The page is
// held as a plain pointer, so the callback must not outlive it.
RecentFilesActions::Open recentEntryOpener(QBHomePage *page)
{
    return [page](const QString &path, const std::optional<QString> &cloudId, std::optional<qint64> version) {
        page->openRecentEntry(path, cloudId, version);
    };
}

void showCustomerService(QWidget *context)
{
    showCustomerServiceH5Dialog(context);
}

// The view of each menu entry that has one; every other entry shows that it is still in development.
struct HomeMenuView {
    int index;
    std::function<QWidget *(QBHomePage *page)> make;
};

const std::vector<HomeMenuView> &homeMenuViews()
{
    // Built once and shared by every page, which is why the makers take the page as an argument
    // and don't capture one.
    static const std::vector<HomeMenuView> views = {
        {0,
         [](QBHomePage *page) {
             return new RecentFilesContent({recentEntryOpener(page), showCustomerService, nullptr});
         }},
        {1,
         [](QBHomePage *) {
             return new CloudLabelListPage({[](QWidget *context, std::function<void()> closed) {
                                                showDesktopLoginDialog(context, std::move(closed));
                                            },
                                            showCustomerService});
         }},
        {7, [](QBHomePage *) { return new ImagePrintHomeContent; }},
        {10, [](QBHomePage *) -> QWidget * { return new FeedbackPage; }},
    };
    return views;
}

// Always returns a new widget without a parent; the caller must place it in a layout, which gives
// it an owner.
QWidget *menuContent(int index, QBHomePage *page)
{
    for (const HomeMenuView &view : homeMenuViews()) {
        if (view.index == index)
            return view.make(page);
    }
    // Reached for an index without a row in the view table, so a menu entry can be added before
    // its view exists.
    return inDevelopment();
}

} // namespace

QBHomePage::QBHomePage(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("homePage"));
    setAutoFillBackground(true);
    QPalette ground = palette();
    ground.setColor(QPalette::Window, QColor(brand::groundGrey));
    setPalette(ground);

    // Both buttons must exist before `_buildMenu` runs below, since it places them in the menu
    // column.
    _newLabelButton = new HomeActionButton(true, HomeIcon::Add, trKey(QStringLiteral("label_new")));
    _openButton = new HomeActionButton(false, HomeIcon::File, trKey(QStringLiteral("label_open")));
    connect(_newLabelButton, &QAbstractButton::clicked, this, [this] { NewLabelDialog::showAndAddPage(this); });
    connect(_openButton, &QAbstractButton::clicked, this, &QBHomePage::_openLabelFile);

    auto *contentArea = new QWidget;
    // The slot must be set before `_showContent` at the end, which adds the first view to it.
    _contentSlot = new QVBoxLayout(contentArea);
    _contentSlot->setContentsMargins(0, 0, 0, 0);
    _sidebar = new HomeRightSidebar(_menuIndex);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(_buildMenu());
    // Only the content area has a stretch factor, so it takes the width that the menu and the
    // sidebar leave.
    row->addWidget(contentArea, 1);
    row->addWidget(_sidebar);
    _showContent();
}

QWidget *QBHomePage::_buildMenu()
{
    auto *menu = new QWidget;
    menu->setObjectName(QStringLiteral("homeMenu"));
    menu->setFixedWidth(menuWidth);
    menu->setAutoFillBackground(true);
    QPalette white = menu->palette();
    white.setColor(QPalette::Window, Qt::white);
    menu->setPalette(white);

    auto *list = new QWidget;
    auto *entries = new QVBoxLayout(list);
    entries->setContentsMargins(4, 8, 4, 8);
    entries->setSpacing(4);
    for (const MenuEntryTraits &traits : menuEntries) {
        if (traits.dividerBefore)
            entries->addWidget(divider(), 0, Qt::AlignHCenter);
        auto *entry = new HomeMenuEntry(traits.index, traits.icon, trKey(QString::fromLatin1(traits.textKey)));
        // The entry selected at the start takes its colour at once, with no fade while the page
        // appears.
        entry->setSelected(traits.index == _menuIndex, false);
        // The index is copied into the lambda, so each entry carries its own number and not a
        // reference to the loop's row.
        connect(entry, &QAbstractButton::clicked, this, [this, index = traits.index] { _selectMenu(index); });
        _menuEntries.append(entry);
        entries->addWidget(entry, 0, Qt::AlignHCenter);
    }
    entries->addStretch(1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(list);
    // Lets the list grow to the height of the viewport, so the stretch after the last entry keeps
    // the entries at the top.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Only a low window scrolls the menu, to the entry Tab reaches: the list itself is no stop.
    scroll->setFocusPolicy(Qt::NoFocus);

    auto *shortcuts = new QToolButton;
    shortcuts->setObjectName(QStringLiteral("homeShortcutsButton"));
    shortcuts->setIcon(homeIcon(HomeIcon::Keyboard, 24, QColor(0xFFB0B4BB)));
    shortcuts->setIconSize(QSize(24, 24));
    shortcuts->setAutoRaise(true);
    shortcuts->setCursor(Qt::PointingHandCursor);
    shortcuts->setToolTip(trKey(QStringLiteral("home_shortcuts")));
    connect(shortcuts, &QAbstractButton::clicked, this, [this] { ShortcutHelpDialog::show(this); });
    _shortcutsButton = shortcuts;

    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(0, 16, 0, 12);
    column->setSpacing(12);
    column->addWidget(_newLabelButton, 0, Qt::AlignHCenter);
    column->addWidget(_openButton, 0, Qt::AlignHCenter);
    column->addWidget(scroll, 1);
    column->addWidget(shortcuts, 0, Qt::AlignHCenter);
    return menu;
}

QAbstractButton *QBHomePage::menuEntry(int index) const
{
    for (QAbstractButton *entry : _menuEntries) {
        // The cast is valid because `_buildMenu` fills the list with HomeMenuEntry objects only;
        // anything else added to it would break this and `_selectMenu`.
        if (static_cast<HomeMenuEntry *>(entry)->index() == index)
            return entry;
    }
    // Indices have gaps, so callers must expect null, for example for index 2.
    return nullptr;
}

void QBHomePage::_selectMenu(int index)
{
    // Stored first because `_showContent` reads it to pick the view. Clicking the entry already
    // selected runs all of this too and so gives a fresh view.
    _menuIndex = index;
    for (QAbstractButton *entry : std::as_const(_menuEntries)) {
        auto *menuEntry = static_cast<HomeMenuEntry *>(entry);
        menuEntry->setSelected(menuEntry->index() == index);
    }
    _showContent();
    _sidebar->setMenuIndex(index);
}

void QBHomePage::_showContent()
{
    // The view of the entry is always a new one: what the previous view held is dropped with it.
    if (_content)
        _content->deleteLater();
    _content = menuContent(_menuIndex, this);
    _contentSlot->addWidget(_content);
}

void QBHomePage::_openLabelFile()
{
    openChosenLabelFile(this, trKey(QStringLiteral("label_open")));
}

void QBHomePage::openRecentEntry(const QString &entryPath, const std::optional<QString> &entryCloudId,
                                 std::optional<qint64> entryCloudVersion)
{
    // The trimmed path is used from here on, for the cloud check, for opening and for the
    // fallback.
    const QString path = entryPath.trimmed();
    // A cloud path names no file to try, so it goes straight to the cloud label, with an empty
    // failure text as there is nothing to report.
    if (isCloudLabelPath(path))
        return _openRecentCloudLabel(path, {}, entryCloudId, entryCloudVersion);
    openLabelFilesAsTabs({path}, this, [this, path, entryCloudId, entryCloudVersion](const QStringList &failures) {
        if (failures.isEmpty())
            focusSaveShortcutNodeAfterFrame();
        else
            _openRecentCloudLabel(path, failures.first(), entryCloudId, entryCloudVersion);
    });
}

void QBHomePage::_openRecentCloudLabel(const QString &path, const QString &failure,
                                       const std::optional<QString> &entryCloudId,
                                       std::optional<qint64> entryCloudVersion)
{
    // An unreadable file may still name its cloud label, which is opened instead.
    const QString cloudId = recentEntryCloudId(path, entryCloudId);
    // With neither a file nor a cloud label there is nothing to open: the file's failure is shown,
    // and a cloud path without an id ends silently.
    if (cloudId.isEmpty()) {
        if (!failure.isEmpty())
            Toast::showOver(this, failure);
        return;
    }
    if (!CloudAuthStorage::isLoggedIn()) {
        // The user chooses the label again after logging in.
        showDesktopLoginDialog(this);
        return;
    }
    // A second click on the same entry while its label is being fetched is ignored; other labels
    // can be fetched at the same time.
    if (_openingCloudIds.contains(cloudId))
        return;
    _openingCloudIds.append(cloudId);
    // Shared with the callback, which keeps the overlay alive after this method returns and until
    // the answer is handled.
    auto busy = std::make_shared<DelayedLoadingOverlay>(this);
    LabelCloudSaveService::getInfo(
        cloudId, this, [this, cloudId, entryCloudVersion, busy](const ServiceResult<Json> &info) {
            busy->finish();
            // Done before any of the returns below: an id left in the list after a failed answer
            // would block that label for as long as the page lives.
            _openingCloudIds.removeOne(cloudId);
            if (!info.succeeded() || !info.value)
                return;
            std::optional<Json> payload = LabelCloudSaveService::payloadOf(*info.value);
            if (!payload)
                return;
            const Json *titleValue = findMapValue(*info.value, "title");
            // A title that is missing or not a string becomes empty here, and then takes the
            // translated name for an untitled label, just as an empty title does.
            QString title =
                titleValue && titleValue->is_string() ? toQString(titleValue->get<std::string>()) : QString();
            if (title.isEmpty())
                title = trKey(QStringLiteral("untitled_label"));
            const std::optional<qint64> version = readServiceInteger(*info.value, "version");
            // The version in the answer wins, as it belongs to the content just fetched; the one
            // kept with the recent entry serves only when the answer has none.
            homePageViewModelProvider().read()->addPageOrSelectByCloudId(std::move(*payload), title, cloudId,
                                                                         version ? version : entryCloudVersion);
            focusSaveShortcutNodeAfterFrame();
        });
}
