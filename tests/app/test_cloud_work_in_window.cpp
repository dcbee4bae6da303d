#include "services/helper_token_doubles.h"
#include "support/label_cloud_stand_in.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "forms/popup_layer.h"
#include "home/desktop_login_page.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "home/home_user_card.h"
#include "home/login_form.h"
#include "model/home_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/loading_overlay.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"

#include <QAbstractButton>
#include <QTimer>
#include <QtTest>

namespace {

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

} // namespace

// Cloud work in the main window, as a user does it with the mouse and the keys, against a stand-in of the label
// service that keeps what the program saves: nothing is lost, doubled or hidden.
class TestCloudWorkInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LabelCloudStandIn> _cloud;
    std::unique_ptr<QBDesktopHomePage> _window;

    QWindow *native() const { return _window->windowHandle(); }
    CloudLabelListPage *browser() const { return _window->findChild<CloudLabelListPage *>(); }

    LabelFileTile *cloudTile(const QString &title) const
    {
        for (LabelFileTile *tile : browser()->findChildren<LabelFileTile *>()) {
            if (tile->title() == title && tile->isVisible())
                return tile;
        }
        return nullptr;
    }

    // Home, then "My cloud", then a double click on the label's tile.
    void doubleClickInMyCloud(const QString &title)
    {
        QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
        if (!browser())
            QTest::mouseClick(_window->findChild<QBHomePage *>()->menuEntry(1), Qt::LeftButton);
        QTRY_VERIFY(browser() && browser()->state().loadedOnce() && !browser()->state().loading());
        QTRY_VERIFY(cloudTile(title));
        QTest::mouseClick(cloudTile(title), Qt::LeftButton);
        QTest::mouseClick(cloudTile(title), Qt::LeftButton);
    }

    // Moves every element of the selected label half a millimetre right, with the keys.
    void editWithKeys()
    {
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_Right);
        QTRY_COMPARE(selectedShapeX(), std::optional<double>(67.5));
    }

    // "Shelf" stored in the cloud, opened from "My cloud" and edited.
    void openEditedShelfFromMyCloud()
    {
        _cloud->add(QStringLiteral("Shelf"), decodeLabelJson(shelfLabel.toStdString()));
        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_VERIFY(selectedLabelPage(*_window));
        editWithKeys();
    }

    QList<RecordedRequest> saves() const { return _cloud->requestsTo(LabelCloudStandIn::savePath); }

    // A new label tab titled "Shelf", as the new-label dialog makes one.
    void openNewShelf()
    {
        homePageViewModelProvider().read()->addPage(decodeLabelJson(shelfLabel.toStdString()), "Shelf");
        QTRY_VERIFY(selectedLabelPage(*_window));
    }

private Q_SLOTS:
    void initTestCase()
    {
        loadEnglishTranslations();
        CloudAuthStorage::setProtector(std::make_unique<ScriptedProtector>());
    }

    void init()
    {
        _cloud = std::make_unique<LabelCloudStandIn>();
        CloudAuthStorage::persist(QStringLiteral("tok"));
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        _cloud.reset();
        CloudAuthStorage::clear();
    }

    // Opening a cloud label again while its tab holds unsaved edits asks first: "Cancel" keeps the edits, "Don't
    // save" shows the stored label; without edits the tab takes the stored label without a question.
    void openingAnEditedLabelAgainAsksFirst()
    {
        openEditedShelfFromMyCloud();

        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_COMPARE(askedQuestion(*_window), trKey(QStringLiteral("unsaved_changes_reopen_question"),
                                                    {{QStringLiteral("title"), QStringLiteral("Shelf")}}));
        QVERIFY(answerDialog(*_window, "unsavedChangesCancel"));
        QCOMPARE(tabCount(), 2);
        QVERIFY(selectedLabelPage(*_window));
        QCOMPARE(selectedShapeX(), std::optional<double>(67.5));

        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        const double editedBarX = selectedElementStyleProvider().read()->value().xMm;
        QVERIFY(answerDialog(*_window, "unsavedChangesDiscard"));
        QTRY_COMPARE(selectedShapeX(), std::optional<double>(60.0));
        // The shape stays selected, and the edit bar shows where it is now.
        QTRY_COMPARE(selectedElementStyleProvider().read()->value().xMm, editedBarX - 0.5);
        QCOMPARE(tabCount(), 2);
        QVERIFY(saves().isEmpty());

        // Changed elsewhere meanwhile, and no edits here: the tab takes it at once.
        _cloud->labels[0].payload["elements"][0]["x"] = 30.0;
        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_COMPARE(selectedShapeX(), std::optional<double>(30.0));
        QVERIFY(askedQuestion(*_window).isEmpty());
        QCOMPARE(tabCount(), 2);
        // It shows what is stored: closing it asks nothing.
        TopBarItem *chip = _window->topBar()->chips().first();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->layoutFor(chip->width()).closeBox.center().toPoint());
        QTRY_COMPARE(tabCount(), 1);
        QVERIFY(askedQuestion(*_window).isEmpty());
    }

    // "Save" keeps the tab: its edits go to the cloud and it shows them.
    void saveBeforeOpeningAgainKeepsTheEdits()
    {
        openEditedShelfFromMyCloud();
        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
        QTRY_COMPARE(saves().size(), 1);
        QTRY_COMPARE(shapeX(_cloud->labels[0].payload), 67.5);
        QTRY_VERIFY(selectedLabelPage(*_window));
        QCOMPARE(selectedShapeX(), std::optional<double>(67.5));
        QCOMPARE(tabCount(), 2);
    }

    // The service stores the new label and drops the connection before it answers: the save went out once, the
    // tab says that the cloud state is unknown, and the next Ctrl+S finds the label instead of making another.
    void aSaveWhoseAnswerIsLostMakesNoSecondLabel()
    {
        _cloud->adjust = [this](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8() && saves().size() == 1)
                answer.closeWithoutAnswer = true;
        };
        openNewShelf();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success_cloud_unknown")));
        QCOMPARE(saves().size(), 1);
        QCOMPARE(_cloud->labels.size(), 1);
        QVERIFY(!homePageViewModelProvider().read()->getSelectPage()->cloudId);

        editWithKeys();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(saves().size(), 2);
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));
        QCOMPARE(_cloud->labels.size(), 1);
        const Json second = Json::parse(saves().last().body.toStdString());
        QCOMPARE(QString::fromStdString(second["id"].get<std::string>()), _cloud->labels[0].id);
        QCOMPARE(shapeX(_cloud->labels[0].payload), 67.5);
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->cloudId, _cloud->labels[0].id);
    }

    // A save that takes 2 s shows the loading overlay after a moment; the window keeps answering meanwhile.
    void aSlowSaveShowsTheOverlay()
    {
        _cloud->adjust = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8())
                answer.delayMs = 2000;
        };
        openNewShelf();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(_window->findChild<LoadingOverlay *>() && _window->findChild<LoadingOverlay *>()->isVisible());
        // The window's own events still run while the save waits for the service.
        bool answered = false;
        QTimer::singleShot(50, _window.get(), [&] {
            const LoadingOverlay *overlay = _window->findChild<LoadingOverlay *>();
            answered = overlay && overlay->isVisible();
        });
        QTRY_VERIFY(answered);
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));
        QTRY_VERIFY(!_window->findChild<LoadingOverlay *>());
        QCOMPARE(_cloud->labels.size(), 1);
    }

    // A cloud label that takes 2 s to arrive shows the overlay; a second double click meanwhile asks for it no
    // second time.
    void aSlowOpenShowsTheOverlayAndAsksOnce()
    {
        const QString id = _cloud->add(QStringLiteral("Shelf"), decodeLabelJson(shelfLabel.toStdString()));
        const QString detail = LabelCloudStandIn::detailPrefix + id;
        doubleClickInMyCloud(QStringLiteral("Shelf")); // the browser's first load reads the label once
        QTRY_VERIFY(selectedLabelPage(*_window));
        QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
        QTRY_VERIFY(cloudTile(QStringLiteral("Shelf")));
        _cloud->adjust = [detail](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == detail.toUtf8())
                answer.delayMs = 2000;
        };
        const int before = int(_cloud->requestsTo(detail).size());
        for (int i = 0; i < 4; ++i)
            QTest::mouseClick(cloudTile(QStringLiteral("Shelf")), Qt::LeftButton);
        QTRY_VERIFY(_window->findChild<LoadingOverlay *>() && _window->findChild<LoadingOverlay *>()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!_window->findChild<LoadingOverlay *>(), 10000);
        QTRY_VERIFY(selectedLabelPage(*_window));
        QCOMPARE(_cloud->requestsTo(detail).size(), before + 1);
        QCOMPARE(tabCount(), 2);
    }

    // A login the service no longer accepts: a toast says so before the login dialog opens, and the sidebar shows
    // the guest.
    void anExpiredLoginSaysSoAndShowsTheGuest()
    {
        _cloud->adjust = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::listPath.toUtf8() && request.hasQueryItem("folderId"))
                answer = ScriptedAnswer::json(R"({"code":401,"msg":"token expired"})");
        };
        QTest::mouseClick(_window->findChild<QBHomePage *>()->menuEntry(1), Qt::LeftButton);
        QTRY_VERIFY(_window->findChild<DesktopLoginPage *>());
        QCOMPARE(shownToast(_window.get()), trKey(QStringLiteral("cloud_unauthorized")));
        // The toast lies over the dialog, not under it.
        const QObjectList stack = _window->children();
        QVERIFY(stack.indexOf(_window->findChild<Toast *>()) > stack.indexOf(PopupLayer::openLayerOver(_window.get())));
        QVERIFY(toastClearOf(_window.get(), _window->findChild<DesktopLoginPage *>()->form()));
        QVERIFY(!CloudAuthStorage::isLoggedIn());
        QTest::mouseClick(_window->findChild<DesktopLoginPage *>()->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!_window->findChild<DesktopLoginPage *>());
        QTest::mouseClick(_window->findChild<QBHomePage *>()->menuEntry(0), Qt::LeftButton);
        auto *sidebar = _window->findChild<HomeRightSidebar *>();
        QTRY_VERIFY(!sidebar->userCard()->nameRow()->isVisible());
    }
};

QEMBRA_TEST_MAIN(TestCloudWorkInWindow)
#include "test_cloud_work_in_window.moc"
