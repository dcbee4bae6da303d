#include "helper_cloud_window.h"

#include "services/helper_token_doubles.h"
#include "support/main_window.h"

#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "browser/recent_files_content.h"
#include "forms/popup_layer.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QtTest>

// The rectangle starts at x 60, which editWithKeys relies on for the position it expects.
const QByteArray shelfLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"s","type":"shape","shapeType":"rect","x":60.0,"y":60.0,"width":120.0,"height":80.0}]})";

double shapeX(const Json &label)
{
    return label["elements"][0]["x"].get<double>();
}

// The shape's x in the selected tab; none while a tab without a label is in front.
std::optional<double> selectedShapeX()
{
    const std::optional<PageItemModel> tab = homePageViewModelProvider().read()->getSelectPage();
    if (!tab || !tab->data)
        return std::nullopt;
    return shapeX(*tab->data);
}

// Needs a selected tab, as the result is dereferenced without a check; selectedShapeX copes with
// none.
PageItemModel selectedTab()
{
    return *homePageViewModelProvider().read()->getSelectPage();
}

// The screen's own pixels where the window lies: every window over it, as the X server composes them on xcb.
QImage screenOver(const QWidget &window)
{
    const QRect area(window.mapToGlobal(QPoint(0, 0)), window.size());
    return window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
}

void CloudWindowUser::prepare()
{
    loadEnglishTranslations();
    // Must be in place before start stores its token, so that the token goes to the double and not
    // to the system's own store.
    CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
}

void CloudWindowUser::start()
{
    _cloud = std::make_unique<LabelCloudStandIn>();
    CloudAuthStorage::persist(QStringLiteral("tok"));
    _window = showFreshMainWindow();
    QVERIFY(_window);
}

void CloudWindowUser::stop()
{
    _window.reset();
    _cloud.reset();
    CloudAuthStorage::clear();
}

LabelFileTile *CloudWindowUser::cloudTile(const QString &title) const
{
    // Hidden tiles are passed over. Null means that no such tile is shown yet, which
    // doubleClickInMyCloud waits on.
    for (LabelFileTile *tile : browser()->findChildren<LabelFileTile *>()) {
        if (tile->title() == title && tile->isVisible())
            return tile;
    }
    return nullptr;
}

void CloudWindowUser::doubleClickInMyCloud(const QString &title)
{
    QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
    // Entry 1 of the menu is clicked only if the cloud list is not already the content of the home
    // page.
    if (!browser())
        QTest::mouseClick(_window->findChild<QBHomePage *>()->menuEntry(1), Qt::LeftButton);
    // Waits for a finished load, not just for the page, since tiles looked for earlier could still
    // be missing.
    QTRY_VERIFY(browser() && browser()->state().loadedOnce() && !browser()->state().loading());
    QTRY_VERIFY(cloudTile(title));
    // Two single clicks make the double click. The tile is looked up again for the second, so a
    // pointer from before the first click is not reused.
    QTest::mouseClick(cloudTile(title), Qt::LeftButton);
    QTest::mouseClick(cloudTile(title), Qt::LeftButton);
}

void CloudWindowUser::editWithKeys()
{
    // Selects everything and moves it one step of 7.5 to the right: 60 becomes 67.5. The fixed
    // result holds only for a shelf label that has not been moved yet.
    QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(native(), Qt::Key_Right);
    QTRY_COMPARE(selectedShapeX(), std::optional<double>(67.5));
}

void CloudWindowUser::openEditedShelfFromMyCloud()
{
    _cloud->add(QStringLiteral("Shelf"), decodeLabelJson(shelfLabel.toStdString()));
    doubleClickInMyCloud(QStringLiteral("Shelf"));
    QTRY_VERIFY(selectedLabelPage(*_window));
    editWithKeys();
}

void CloudWindowUser::nudgeRight()
{
    // Read before the keys are sent, so this works from any position, such as 67.5 to 75. A label
    // must be selected, or there is no value to read.
    const double before = *selectedShapeX();
    QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(native(), Qt::Key_Right);
    QTRY_COMPARE(selectedShapeX(), std::optional<double>(before + 7.5));
}

void CloudWindowUser::saveWithKeys(const QString &toastKey, const QString &text)
{
    // Removes a toast left from an earlier save, which could otherwise satisfy the wait below at
    // once. Deleting null does nothing if there is none.
    delete _window->findChild<Toast *>();
    QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
    // A given text is expected word for word; the key is translated only when the text is empty.
    QTRY_COMPARE(shownToast(_window.get()), text.isEmpty() ? trKey(toastKey) : text);
}

void CloudWindowUser::restart()
{
    _window.reset();
    _window = showFreshMainWindow();
    QVERIFY(_window);
}

RecentFilesContent *CloudWindowUser::recentFiles() const
{
    // The home page is expected at index 0 of the stack. Null comes back while it shows something
    // other than the recent files.
    auto *home = qobject_cast<QBHomePage *>(_window->pageStack()->widget(0));
    return home ? qobject_cast<RecentFilesContent *>(home->content()) : nullptr;
}

QList<LabelFileTile *> CloudWindowUser::recentTiles(const QString &title) const
{
    QList<LabelFileTile *> found;
    // Needs the recent files in front, so call openRecent first. Several files may share a title,
    // hence a list.
    for (LabelFileTile *tile : recentFiles()->tiles()) {
        if (tile->title() == title)
            found << tile;
    }
    return found;
}

void CloudWindowUser::openRecent()
{
    QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
    QTest::mouseClick(_window->findChild<QBHomePage *>()->menuEntry(0), Qt::LeftButton);
    QTRY_VERIFY(recentFiles() && !recentFiles()->isLoading());
}

void CloudWindowUser::clickRecentTile(const QString &title)
{
    // Takes the first tile of that title and clicks near its top left corner rather than at its
    // centre. At least one such tile must exist.
    QTest::mouseClick(recentTiles(title).first(), Qt::LeftButton, {}, QPoint(40, 40));
}

void CloudWindowUser::openMyCloud()
{
    QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
    QTest::mouseClick(_window->findChild<QBHomePage *>()->menuEntry(1), Qt::LeftButton);
    QTRY_VERIFY(browser() && browser()->state().loadedOnce() && !browser()->state().loading());
}

QLineEdit *CloudWindowUser::focusedFolderEditor() const
{
    QLineEdit *editor = nullptr;
    const bool focused = QTest::qWaitFor([&] {
        // Looked up on each poll, because the editor may appear only while waiting. If the time
        // runs out without focus, the caller gets null.
        editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor");
        return editor && editor->hasFocus();
    });
    return focused ? editor : nullptr;
}

std::optional<LocalFolderEntry> CloudWindowUser::savedFolderNamed(const QString &name) const
{
    for (const LocalFolderEntry &folder : browser()->state().folders()) {
        // The shown name and the saved name must both match, so a folder whose new name has not
        // been saved yet is not returned.
        if (folder.name == name && folder.savedName == name && folder.isSaved())
            return folder;
    }
    return std::nullopt;
}

TopBarItem *CloudWindowUser::chipOf(const QString &tabId) const
{
    const QList<PageItemModel> &tabs = homePageViewModelProvider().read()->value();
    const QList<TopBarItem *> chips = _window->topBar()->chips();
    // Counts only tabs that have a chip. With the tabs home, A and B, the home tab is skipped and
    // B is found at chip 1.
    qsizetype chip = 0;
    for (const PageItemModel &tab : tabs) {
        if (tab.pageType == HomePageType::home)
            continue;
        // The top bar may hold fewer chips than the model has tabs; that gives null instead of an
        // index past the end.
        if (tab.id == tabId)
            return chip < chips.size() ? chips[chip] : nullptr;
        ++chip;
    }
    return nullptr;
}

void CloudWindowUser::clickInWindow(const QWidget *widget, QPoint point)
{
    // The point is translated from the widget into window coordinates, as the click is sent to
    // native() and not to the widget.
    QTest::mouseClick(native(), Qt::LeftButton, {}, widget->mapTo(_window.get(), point));
}

void CloudWindowUser::clickCloseOf(const QString &tabId)
{
    TopBarItem *chip = chipOf(tabId);
    QVERIFY(chip);
    // The close box is worked out for the chip's present width, so the click follows a chip that
    // has been resized.
    clickInWindow(chip, chip->layoutFor(chip->width()).closeBox.center().toPoint());
}

void CloudWindowUser::clickAnswerWhereShown(const char *buttonName)
{
    QTRY_VERIFY(PopupLayer::openLayerOver(_window.get()));
    finishFades(*_window);
    // The layer is fetched again after the fades have finished, and the button is checked for
    // being visible before its position is used.
    auto *button = PopupLayer::openLayerOver(_window.get())->findChild<QAbstractButton *>(buttonName);
    QVERIFY(button && button->isVisible());
    clickInWindow(button, button->rect().center());
}

bool CloudWindowUser::tabOpen(const QString &tabId) const
{
    const QList<PageItemModel> &tabs = homePageViewModelProvider().read()->value();
    return std::any_of(tabs.begin(), tabs.end(), [&](const PageItemModel &tab) { return tab.id == tabId; });
}

void CloudWindowUser::meetAConflict()
{
    openEditedShelfFromMyCloud();
    LabelCloudStandIn::Label &stored = _cloud->labels[0];
    stored.payload["elements"][0]["x"] = 30.0;
    stored.version = 2;
    QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
    QTRY_COMPARE(askedQuestion(*_window), trKey(QStringLiteral("cloud_conflict_question"),
                                                {{QStringLiteral("title"), QStringLiteral("Shelf")}}));
}

void CloudWindowUser::openTheCloudCopy()
{
    // Counted before the answer, so that the copy is known to open in a tab of its own. The
    // selected shape must then stand at the stored x, which is 30 after meetAConflict, and not at
    // the edited 67.5.
    const int tabs = tabCount();
    QVERIFY(answerDialog(*_window, "cloudConflictOpenCopy"));
    QTRY_COMPARE(tabCount(), tabs + 1);
    QTRY_COMPARE(selectedShapeX(), std::optional<double>(shapeX(_cloud->labels[0].payload)));
}

void CloudWindowUser::openNewShelf()
{
    homePageViewModelProvider().read()->addPage(decodeLabelJson(shelfLabel.toStdString()), "Shelf");
    QTRY_VERIFY(selectedLabelPage(*_window));
}
