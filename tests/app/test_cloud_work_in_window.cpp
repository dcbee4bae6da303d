#include "helper_cloud_window.h"
#include "support/file_menu.h"
#include "support/label_cloud_stand_in.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_list_page.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_top_bar.h"
#include "browser/recent_files_content.h"
#include "editor/label_commit_door.h"
#include "editor/qb_label_page.h"
#include "print/label_print_preview_dialog.h"
#include "forms/popup_layer.h"
#include "home/desktop_login_page.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "home/home_user_card.h"
#include "home/login_form.h"
#include "model/home_provider.h"
#include "model/label_file_path_utils.h"
#include "model/label_save_running.h"
#include "model/selected_element_style_provider.h"
#include "platform/loading_overlay.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "services/cloud_auth_storage.h"
#include "services/label_save_service.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QScopeGuard>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QtTest>

// What was lost: the answer to a label's update or creation, or to a folder's creation or renaming.
enum class LostAnswer { update, create, folderCreate, folderRename };
// What the user does next: saves again, quits and starts again before saving, or looks at the folder the page shows
// at once, or types the same name again.
enum class ThenUser { savesAgain, restartsThenSaves, looksAtTheFolder, typesTheNameAgain };
Q_DECLARE_METATYPE(LostAnswer)
Q_DECLARE_METATYPE(ThenUser)

// Cloud work in the main window, as a user does it with the mouse and the keys, against a stand-in of the label
// service that keeps what the program saves: nothing is lost, doubled or hidden.
class TestCloudWorkInWindow : public QObject, private CloudWindowUser {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { prepare(); }
    void init() { start(); }
    void cleanup() { stop(); }

    // Opening a cloud label again from "My cloud" never replaces a tab that shows another version of it: a tab with
    // unsaved edits, or at an older version, stays as it is and the cloud's version opens beside it; the tab that
    // shows exactly the cloud's version comes to the front.
    void openingALabelAgainNeverReplacesAnotherVersion()
    {
        openEditedShelfFromMyCloud();
        const QString edited = selectedTab().id;

        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_COMPARE(tabCount(), 3);
        QTRY_COMPARE(selectedShapeX(), std::optional<double>(60.0));
        const QString stored = selectedTab().id;
        QVERIFY(askedQuestion(*_window).isEmpty());
        QCOMPARE(shapeX(*homePageViewModelProvider().read()->labelTab(edited)->data), 67.5);

        homePageViewModelProvider().read()->selectPage(edited);
        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_COMPARE(selectedTab().id, stored);
        QCOMPARE(tabCount(), 3);

        // Changed elsewhere meanwhile: the tab at the older version stays beside the new one.
        _cloud->labels[0].payload["elements"][0]["x"] = 30.0;
        _cloud->labels[0].version = 2;
        doubleClickInMyCloud(QStringLiteral("Shelf"));
        QTRY_COMPARE(tabCount(), 4);
        QTRY_COMPARE(selectedShapeX(), std::optional<double>(30.0));
        QCOMPARE(selectedTab().cloudVersion, std::optional<qint64>(2));
        QCOMPARE(shapeX(*homePageViewModelProvider().read()->labelTab(stored)->data), 60.0);
        QVERIFY(askedQuestion(*_window).isEmpty());
        QVERIFY(saves().isEmpty());
    }

    // A file of the label at the version a tab with unsaved edits is at, opened from the recent files, takes that tab
    // only as the user answers: "Cancel" keeps the edits, "Don't save" shows the file, "Save" keeps the tab.
    void aFileOpenedOverAnEditedTabAsksFirst_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("shownX");
        QTest::newRow("cancel") << "unsavedChangesCancel" << 67.5;
        QTest::newRow("don't save") << "unsavedChangesDiscard" << 45.0;
        QTest::newRow("save") << "unsavedChangesSave" << 67.5;
    }

    void aFileOpenedOverAnEditedTabAsksFirst()
    {
        QFETCH(QString, answer);
        QFETCH(double, shownX);
        openEditedShelfFromMyCloud();
        const QString tab = selectedTab().id;
        Json copy = decodeLabelJson(shelfLabel.toStdString());
        copy["elements"][0]["x"] = 45.0;
        copy["_cloudId"] = toStdString(_cloud->labels[0].id);
        copy["_cloudVersion"] = 1;
        writeLabelFile(_cloud->services.labelFolder(), QStringLiteral("Shelf copy.qbl"),
                       QByteArray::fromStdString(copy.dump()));

        openRecent();
        QTRY_COMPARE(recentTiles(QStringLiteral("Shelf copy")).size(), 1);
        clickRecentTile(QStringLiteral("Shelf copy"));
        QTRY_COMPARE(askedQuestion(*_window), trKey(QStringLiteral("unsaved_changes_reopen_question"),
                                                    {{QStringLiteral("title"), QStringLiteral("Shelf")}}));
        QVERIFY(answerDialog(*_window, answer));
        if (answer != "unsavedChangesCancel")
            QTRY_VERIFY(selectedLabelPage(*_window));
        QTRY_COMPARE(homePageViewModelProvider().read()->labelTab(tab)->data->at("elements")[0]["x"].get<double>(),
                     shownX);
        QCOMPARE(tabCount(), 2);
        if (answer == "unsavedChangesSave")
            QTRY_COMPARE(shapeX(_cloud->labels[0].payload), 67.5);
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

    // An answer lost on its way back, whatever followed it: the service ends with one label or folder, at the
    // version of the last save, and the tab and its file at the service's version; no version conflict is left.
    void aLostAnswerLeavesOneOfEach_data()
    {
        QTest::addColumn<LostAnswer>("lost");
        QTest::addColumn<ThenUser>("then");
        QTest::newRow("update, saved again") << LostAnswer::update << ThenUser::savesAgain;
        QTest::newRow("update, restarted, saved") << LostAnswer::update << ThenUser::restartsThenSaves;
        QTest::newRow("create, saved again") << LostAnswer::create << ThenUser::savesAgain;
        QTest::newRow("create, restarted, saved") << LostAnswer::create << ThenUser::restartsThenSaves;
        QTest::newRow("folder create, looked at") << LostAnswer::folderCreate << ThenUser::looksAtTheFolder;
        QTest::newRow("folder create, name typed again") << LostAnswer::folderCreate << ThenUser::typesTheNameAgain;
        QTest::newRow("folder rename, name typed again") << LostAnswer::folderRename << ThenUser::typesTheNameAgain;
    }

    void aLostAnswerLeavesOneOfEach()
    {
        QFETCH(LostAnswer, lost);
        QFETCH(ThenUser, then);
        // The service acts on the request, then drops the connection; a folder list asked for meanwhile fails.
        QStringList dropped;
        int conflicts = 0;
        _cloud->adjust = [&](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (answer.status == 409)
                ++conflicts;
            const QString path = QString::fromUtf8(request.rawPath);
            if (dropped.isEmpty() || dropped.first() != path)
                return;
            dropped.removeFirst();
            if (path == LabelCloudStandIn::folderListPath)
                answer = ScriptedAnswer::json(R"({"code":500,"msg":"busy"})");
            else
                answer.closeWithoutAnswer = true;
        };
        const bool folders = lost == LostAnswer::folderCreate || lost == LostAnswer::folderRename;
        if (folders) {
            if (lost == LostAnswer::folderRename)
                _cloud->folders = {{5, 0, "Boxes", 1}};
            openMyCloud();
            dropped << LabelCloudStandIn::folderSavePath;
            if (then == ThenUser::typesTheNameAgain)
                dropped << LabelCloudStandIn::folderListPath;
            if (lost == LostAnswer::folderCreate) {
                QTest::mouseClick(browser()->findChild<LabelFilesTopBar *>()->createFolderIcon(), Qt::LeftButton);
            } else {
                auto *tile = browser()->findChild<CloudFolderTile *>("cloudFolderTile_5");
                QWidget *name = tile->findChild<QWidget *>("cloudFolderName");
                QTest::mouseClick(name, Qt::LeftButton);
            }
            const QString typed = lost == LostAnswer::folderCreate ? QStringLiteral("Boxes") : QStringLiteral("Crates");
            QLineEdit *editor = focusedFolderEditor();
            QVERIFY(editor);
            QTest::keyClicks(editor, typed);
            QTest::keyClick(editor, Qt::Key_Return);
            if (then == ThenUser::typesTheNameAgain) {
                // Not known yet: the page shows the name it had, with its editor open and the message.
                const QString before = lost == LostAnswer::folderCreate ? QStringLiteral("New folder 1")
                                                                        : QStringLiteral("Boxes");
                QTRY_VERIFY((editor = browser()->findChild<QLineEdit *>("cloudFolderNameEditor"))
                            && editor->text() == before);
                QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("busy"));
                editor->setFocus();
                editor->selectAll();
                QTest::keyClicks(editor, typed);
                QTest::keyClick(editor, Qt::Key_Return);
            }
            QTRY_VERIFY(savedFolderNamed(typed));
            QTRY_VERIFY(!browser()->findChild<QLineEdit *>("cloudFolderNameEditor"));
            QCOMPARE(folderSaves(), 1);
            QCOMPARE(_cloud->folders.size(), 1);
            QCOMPARE(_cloud->folders[0].name, typed);
            QCOMPARE(savedFolderNamed(typed)->id, QString::number(_cloud->folders[0].id));
            QCOMPARE(savedFolderNamed(typed)->version, std::optional<qint64>(_cloud->folders[0].version));
            QVERIFY(browser()->findChild<CloudFolderTile *>("cloudFolderTile_" + savedFolderNamed(typed)->id));
            // The next rename sends the version the service holds.
            auto *tile = browser()->findChild<CloudFolderTile *>("cloudFolderTile_" + savedFolderNamed(typed)->id);
            QTest::mouseClick(tile->findChild<QWidget *>("cloudFolderName"), Qt::LeftButton);
            editor = focusedFolderEditor();
            QVERIFY(editor);
            editor->selectAll();
            QTest::keyClicks(editor, "Bins");
            QTest::keyClick(editor, Qt::Key_Return);
            QTRY_VERIFY(savedFolderNamed("Bins"));
            QCOMPARE(_cloud->folders[0].name, QString("Bins"));
            QCOMPARE(conflicts, 0);
            return;
        }

        dropped << LabelCloudStandIn::savePath;
        if (lost == LostAnswer::update)
            openEditedShelfFromMyCloud();
        else
            openNewShelf();
        saveWithKeys(QStringLiteral("save_success_cloud_unknown"));
        QCOMPARE(_cloud->labels.size(), 1);
        QCOMPARE(_cloud->labels[0].version, lost == LostAnswer::update ? 2 : 1);
        const QString filePath = *selectedTab().filePath;
        QVERIFY(LabelSaveService::openByPath(filePath)->cloudUnconfirmed);

        if (then == ThenUser::restartsThenSaves) {
            restart();
            QTRY_VERIFY(recentFiles() && !recentFiles()->isLoading());
            // The file stands for the label its lost create made: one tile.
            QCOMPARE(recentTiles(QStringLiteral("Shelf")).size(), 1);
            LabelFileTile *tile = recentTiles(QStringLiteral("Shelf")).first();
            QTest::mouseClick(tile, Qt::LeftButton, {}, QPoint(40, 40));
            QTRY_VERIFY(selectedLabelPage(*_window));
            QCOMPARE(*selectedTab().filePath, filePath);
        }
        nudgeRight();
        saveWithKeys(QStringLiteral("save_success"));
        QCOMPARE(_cloud->labels.size(), 1);
        const LabelCloudStandIn::Label &stored = _cloud->labels[0];
        QCOMPARE(shapeX(stored.payload), *selectedShapeX());
        QCOMPARE(stored.version, lost == LostAnswer::update ? 3 : 2);
        QCOMPARE(selectedTab().cloudId, std::optional<QString>(stored.id));
        QCOMPARE(selectedTab().cloudVersion, std::optional<qint64>(stored.version));
        const std::optional<OpenedLabelFile> file = LabelSaveService::openByPath(filePath);
        QCOMPARE(file->cloudVersion, std::optional<qint64>(stored.version));
        QVERIFY(!file->cloudUnconfirmed);
        QCOMPARE(conflicts, 0);
        QVERIFY(askedQuestion(*_window).isEmpty());
    }

    // Another client saved the label since this tab's version: the service refuses the save, and the user chooses.
    // Whatever the choice, the tab keeps its edits, and its file holds them.
    void aVersionConflictLetsTheUserChoose_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::newRow("save over it") << "cloudConflictSaveOver";
        QTest::newRow("open the cloud copy") << "cloudConflictOpenCopy";
        QTest::newRow("cancel") << "cloudConflictCancel";
    }

    void aVersionConflictLetsTheUserChoose()
    {
        QFETCH(QString, choice);
        meetAConflict();
        const QString tabId = selectedTab().id;
        const QString filePath = *selectedTab().filePath;
        QCOMPARE(saves().size(), 1);
        QVERIFY(answerDialog(*_window, choice));

        if (choice == "cloudConflictSaveOver") {
            QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));
            QCOMPARE(_cloud->labels[0].version, 3);
            QCOMPARE(shapeX(_cloud->labels[0].payload), 67.5);
            QCOMPARE(selectedTab().cloudVersion, std::optional<qint64>(3));
            QCOMPARE(tabCount(), 2);
        } else if (choice == "cloudConflictOpenCopy") {
            QTRY_COMPARE(tabCount(), 3);
            QTRY_COMPARE(selectedShapeX(), std::optional<double>(30.0));
            QCOMPARE(selectedTab().cloudVersion, std::optional<qint64>(2));
            QCOMPARE(_cloud->labels[0].version, 2);
        } else {
            QTRY_VERIFY(askedQuestion(*_window).isEmpty());
            QCOMPARE(tabCount(), 2);
            QCOMPARE(_cloud->labels[0].version, 2);
        }
        QCOMPARE(_cloud->labels.size(), 1);
        for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
            if (tab.id == tabId)
                QCOMPARE(shapeX(*tab.data), 67.5);
        }
        QCOMPARE(shapeX(LabelSaveService::openByPath(filePath)->data), 67.5);
    }

    // Closing a label's tab or the window while its save runs waits for the save, also by their close buttons while
    // the save's overlay is shown; the user is asked only about edits made after it began.
    void closingWhileASaveRunsWaitsForIt_data()
    {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("editsAfter");
        QTest::newRow("the window, nothing changed meanwhile") << true << false;
        QTest::newRow("the window, an edit made meanwhile") << true << true;
        QTest::newRow("the tab, nothing changed meanwhile") << false << false;
        QTest::newRow("the tab, an edit made meanwhile") << false << true;
    }

    void closingWhileASaveRunsWaitsForIt()
    {
        QFETCH(bool, window);
        QFETCH(bool, editsAfter);
        _cloud->adjust = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8())
                answer.delayMs = 1500;
        };
        openNewShelf();
        nudgeRight();
        const QString tabId = selectedTab().id;
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(saves().size(), 1);
        if (editsAfter) {
            // The overlay keeps the keys from the window: the edit comes as the AI's or a form's would.
            Json edited = *selectedTab().data;
            edited["elements"][0]["x"] = 90.0;
            commitTabLabel(tabId, edited);
        }
        QTRY_VERIFY(_window->findChild<LoadingOverlay *>() && _window->findChild<LoadingOverlay *>()->isVisible());
        if (window) {
            auto *close = _window->findChild<QAbstractButton *>("closeButton");
            clickInWindow(close, close->rect().center());
        } else {
            clickCloseOf(tabId);
        }
        // Not before the save has ended.
        QVERIFY(_window->isVisible() && tabOpen(tabId));
        QVERIFY(askedQuestion(*_window).isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(_cloud->labels.size(), 1, 5000);
        QCOMPARE(shapeX(_cloud->labels[0].payload), 67.5);
        const auto closed = [&] { return window ? !_window->isVisible() : !tabOpen(tabId); };
        if (!editsAfter) {
            QTRY_VERIFY(closed());
            QVERIFY(askedQuestion(*_window).isEmpty());
            return;
        }
        QTRY_COMPARE(askedQuestion(*_window), trKey(QStringLiteral("unsaved_changes_question"),
                                                    {{QStringLiteral("title"), QStringLiteral("Shelf")}}));
        QVERIFY(answerDialog(*_window, "unsavedChangesDiscard"));
        QTRY_VERIFY(closed());
    }

    // A login that expired during a save: the toast says that the label is saved on this computer and why the cloud
    // copy is not, and it stays once the views that follow the save have read the cloud again.
    void anExpiredLoginDuringASaveSaysTheLabelIsSavedHere()
    {
        openMyCloud();
        const int listed = int(_cloud->requestsTo(LabelCloudStandIn::listPath).size());
        _cloud->adjust = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8()
                || request.rawPath == LabelCloudStandIn::listPath.toUtf8())
                answer = ScriptedAnswer::json(R"({"code":401,"msg":"token expired"})");
        };
        openNewShelf();
        const QString toast = trKey(QStringLiteral("save_success_cloud_pending_with_reason"),
                                    {{QStringLiteral("msg"), trKey(QStringLiteral("cloud_unauthorized"))}});
        saveWithKeys(QStringLiteral("save_success_cloud_pending_with_reason"), toast);
        QVERIFY(QFileInfo::exists(*selectedTab().filePath));
        QVERIFY(!CloudAuthStorage::isLoggedIn());
        // "My cloud", behind the tab, has read the cloud again.
        QTRY_VERIFY(_cloud->requestsTo(LabelCloudStandIn::listPath).size() > listed && !browser()->state().loading());
        QCOMPARE(shownToast(_window.get()), toast);
        QVERIFY(!_window->findChild<DesktopLoginPage *>());
    }

    // A refresh of "My cloud" that takes a while shows the page's progress sign until the answer is there.
    void aSlowRefreshShowsTheProgressSign()
    {
        openMyCloud();
        QWidget *sign = browser()->findChild<QWidget *>("cloudLoadingSpinner");
        QVERIFY(!sign->isVisible());
        _cloud->adjust = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::listPath.toUtf8())
                answer.delayMs = 1500;
        };
        QTest::mouseClick(browser()->findChild<LabelFilesTopBar *>()->refreshIcon(), Qt::LeftButton);
        QTRY_VERIFY(sign->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!browser()->state().loading(), 5000);
        QTRY_VERIFY(!sign->isVisible());
    }

    // The loading overlay dims the window's contents where the screen shows them, on an X server without a
    // compositing manager too: never black.
    void theOverlayDimsTheWindow()
    {
        _cloud->adjust = [](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8())
                answer.delayMs = 2000;
        };
        openNewShelf();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        QTRY_VERIFY(!_window->findChild<Toast *>());
        const QImage before = screenOver(*_window);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(_window->findChild<LoadingOverlay *>() && _window->findChild<LoadingOverlay *>()->isVisible());
        QImage during;
        // A corner of the window, away from the overlay's box: its colour, dimmed by 100 of 255.
        const QPoint corner(8, before.height() - 8);
        QTRY_VERIFY((during = screenOver(*_window)).pixelColor(corner) != before.pixelColor(corner));
        const QColor was = before.pixelColor(corner);
        const QColor is = during.pixelColor(corner);
        const auto dimmed = [](int channel) { return channel * 155 / 255; };
        QVERIFY2(std::abs(is.red() - dimmed(was.red())) <= 3 && std::abs(is.green() - dimmed(was.green())) <= 3
                     && std::abs(is.blue() - dimmed(was.blue())) <= 3,
                 qPrintable(QStringLiteral("%1 over %2").arg(is.name(), was.name())));
        QVERIFY(is.lightness() > 60);
        QTRY_VERIFY_WITH_TIMEOUT(!_window->findChild<LoadingOverlay *>(), 5000);
    }

    // The print preview's rounded corners show the window behind it where the screen shows them, on an X server
    // without a compositing manager too: never black.
    void aRoundedDialogsCornersShowTheWindowBehind()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("only an X server composes windows the way a screen shows them");
        openNewShelf();
        QTest::keyClick(native(), Qt::Key_P, Qt::ControlModifier);
        LabelPrintPreviewDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = _window->findChild<LabelPrintPreviewDialog *>()) && dialog->isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        QTRY_VERIFY(!dialog->printers().isEmpty());
        const QImage shown = screenOver(*_window);
        const QPoint corner = _window->mapFromGlobal(dialog->mapToGlobal(QPoint(0, 0)));
        // The corner shows what lies beside the dialog, the window behind it.
        QCOMPARE(shown.pixelColor(corner), shown.pixelColor(corner - QPoint(1, 0)));
        QVERIFY(shown.pixelColor(corner).lightness() > 60);
        // Inside its rounding the card is white.
        QCOMPARE(shown.pixelColor(corner + QPoint(12, 12)), QColor(Qt::white));
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!_window->findChild<LabelPrintPreviewDialog *>());
    }

    // The cloud copy opened from a conflict, edited and saved, goes to a file of its own: the user's file keeps the
    // user's edits, whether its tab is still open or was closed, and each tab asks before it closes with edits.
    void theCloudCopySavesToAFileOfItsOwn_data()
    {
        QTest::addColumn<bool>("firstTabOpen");
        QTest::newRow("the first tab open") << true;
        QTest::newRow("the first tab closed") << false;
    }

    void theCloudCopySavesToAFileOfItsOwn()
    {
        QFETCH(bool, firstTabOpen);
        meetAConflict();
        const QString firstTab = selectedTab().id;
        const QString firstFile = *selectedTab().filePath;
        openTheCloudCopy();
        const QString copyTab = selectedTab().id;
        if (!firstTabOpen) {
            // Its edits are in its file: it closes without a question.
            clickCloseOf(firstTab);
            QTRY_VERIFY(!tabOpen(firstTab));
            QVERIFY(askedQuestion(*_window).isEmpty());
        }

        nudgeRight();
        saveWithKeys(QStringLiteral("save_success"));
        const QString copyFile = *selectedTab().filePath;
        QVERIFY(!sameLabelFilePath(copyFile, firstFile));
        QCOMPARE(QFileInfo(copyFile).fileName(), QStringLiteral("Shelf (1).qbl"));
        QCOMPARE(shapeX(LabelSaveService::openByPath(copyFile)->data), 37.5);
        QCOMPARE(shapeX(LabelSaveService::openByPath(firstFile)->data), 67.5);
        QCOMPARE(_cloud->labels.size(), 1);
        QCOMPARE(shapeX(_cloud->labels[0].payload), 37.5);

        // Edits made since are asked about before either tab closes.
        QStringList open{copyTab};
        if (firstTabOpen)
            open << firstTab;
        for (const QString &tab : std::as_const(open)) {
            homePageViewModelProvider().read()->selectPage(tab);
            QTRY_COMPARE(selectedTab().id, tab);
            QTRY_VERIFY(selectedLabelPage(*_window));
            nudgeRight();
            clickCloseOf(tab);
            QTRY_COMPARE(askedQuestion(*_window), trKey(QStringLiteral("unsaved_changes_question"),
                                                        {{QStringLiteral("title"), QStringLiteral("Shelf")}}));
            QVERIFY(answerDialog(*_window, "unsavedChangesDiscard"));
            QTRY_VERIFY(!tabOpen(tab));
        }
        QCOMPARE(shapeX(LabelSaveService::openByPath(firstFile)->data), 67.5);
        QCOMPARE(shapeX(LabelSaveService::openByPath(copyFile)->data), 37.5);
    }

    // Two new labels of one title saved at once: the second with Ctrl+S, the first, while that save waits for the
    // service, from the question its tab's × asks. Each keeps a file of its own, whichever answer comes first, also
    // when the service refuses the first label.
    void twoLabelsOfOneTitleSavedAtOnceKeepTheirFiles_data()
    {
        QTest::addColumn<bool>("firstRefused");
        QTest::newRow("the first answered last") << false;
        QTest::newRow("the first refused") << true;
    }

    void twoLabelsOfOneTitleSavedAtOnceKeepTheirFiles()
    {
        QFETCH(bool, firstRefused);
        _cloud->adjust = [this, firstRefused](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath != LabelCloudStandIn::savePath.toUtf8())
                return;
            if (saves().size() != 1)
                return;
            if (firstRefused) {
                _cloud->labels.removeLast();
                answer = ScriptedAnswer::json(R"({"code":500,"msg":"busy"})");
            }
            // The first save's answer comes after the second save has begun, and after its answer.
            answer.heldUntil = [this] { return saves().size() == 2; };
            answer.delayMs = 1000;
        };
        openNewShelf();
        nudgeRight();
        const QString firstTab = selectedTab().id;
        openNewShelf();
        nudgeRight();
        nudgeRight();
        const QString secondTab = selectedTab().id;

        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(saves().size(), 1);
        clickCloseOf(firstTab);
        QTRY_COMPARE(askedQuestion(*_window), trKey(QStringLiteral("unsaved_changes_question"),
                                                    {{QStringLiteral("title"), QStringLiteral("Shelf")}}));
        clickAnswerWhereShown("unsavedChangesSave");
        QTRY_COMPARE(saves().size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(!tabOpen(firstTab), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(!labelSaveRunningProvider(secondTab).running, 10000);

        // The label saved first has the title's file, the other the next numbered one.
        const QDir folder(_cloud->services.labelFolder());
        QCOMPARE(folder.entryList(QDir::Files, QDir::Name), QStringList({"Shelf (1).qbl", "Shelf.qbl"}));
        const std::optional<OpenedLabelFile> second = LabelSaveService::openByPath(folder.filePath("Shelf.qbl"));
        const std::optional<OpenedLabelFile> first = LabelSaveService::openByPath(folder.filePath("Shelf (1).qbl"));
        QCOMPARE(shapeX(second->data), 75.0);
        QCOMPARE(shapeX(first->data), 67.5);
        QCOMPARE(homePageViewModelProvider().read()->labelTab(secondTab)->filePath,
                 std::optional<QString>(folder.filePath("Shelf.qbl")));
        QCOMPARE(_cloud->labels.size(), firstRefused ? 1 : 2);
        QCOMPARE(second->cloudId.has_value(), !firstRefused);
        QVERIFY(first->cloudId && second->cloudId != first->cloudId);
    }

    // The cloud copy of a conflict saved to a file of its own, then the user's label saved over the cloud copy: the
    // copy's file, the one place left that holds the other client's version, keeps its tile in the recent files and
    // opens in a tab of its own beside the label's, once; saving it never writes the label's file.
    void aVersionKeptBesideItsLabelIsListedAndOpensBeside()
    {
        meetAConflict();
        const QString labelTab = selectedTab().id;
        const QString labelFile = *selectedTab().filePath;
        openTheCloudCopy();
        const QString copyTab = selectedTab().id;
        saveWithKeys(QStringLiteral("save_success"));
        const QString copyFile = *selectedTab().filePath;
        clickCloseOf(copyTab);
        QTRY_VERIFY(!tabOpen(copyTab));
        QTest::mouseClick(chipOf(labelTab), Qt::LeftButton);
        QTRY_COMPARE(selectedTab().id, labelTab);
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        QVERIFY(answerDialog(*_window, "cloudConflictSaveOver"));
        // The copy's own save showed the same toast moments ago: wait for the service to hold the label's version.
        QTRY_COMPARE(shapeX(_cloud->labels[0].payload), 67.5);
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));

        openRecent();
        QCOMPARE(recentTiles(QStringLiteral("Shelf")).size(), 1);
        QCOMPARE(recentTiles(QStringLiteral("Shelf (1)")).size(), 1);
        QString openedTab;
        for (int time = 0; time < 2; ++time) {
            QTest::mouseClick(_window->topBar()->homeTile(), Qt::LeftButton);
            QTRY_VERIFY(!recentTiles(QStringLiteral("Shelf (1)")).isEmpty());
            clickRecentTile(QStringLiteral("Shelf (1)"));
            QTRY_VERIFY(selectedLabelPage(*_window));
            QVERIFY(askedQuestion(*_window).isEmpty());
            QCOMPARE(tabCount(), 3);
            QCOMPARE(*selectedTab().filePath, copyFile);
            QVERIFY(selectedTab().id != labelTab);
            QVERIFY(openedTab.isEmpty() || selectedTab().id == openedTab);
            openedTab = selectedTab().id;
        }
        QCOMPARE(selectedShapeX(), std::optional<double>(30.0));
        QCOMPARE(shapeX(*homePageViewModelProvider().read()->labelTab(labelTab)->data), 67.5);

        // Saved, it meets the cloud's newer version: its edits stay in its own file, the label's file is untouched.
        nudgeRight();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        QVERIFY(answerDialog(*_window, "cloudConflictCancel"));
        QCOMPARE(*selectedTab().filePath, copyFile);
        QCOMPARE(shapeX(LabelSaveService::openByPath(copyFile)->data), 37.5);
        QCOMPARE(shapeX(LabelSaveService::openByPath(labelFile)->data), 67.5);
    }

    // A label deleted on the service by another client, also after an update whose answer was lost: the next save
    // tells so and, as the user chooses, makes one new cloud label, or keeps the label on this computer only, which
    // holds for every later Ctrl+S, after a restart too, until the file menu's "Save to the cloud" makes one new
    // cloud label of it; the unknown state is gone.
    void aLabelDeletedElsewhereIsSavedAnewOrKeptHere_data()
    {
        QTest::addColumn<bool>("lostBefore");
        QTest::addColumn<QString>("choice");
        QTest::newRow("a new cloud label") << false << "cloudDeletedSaveNew";
        QTest::newRow("this computer only") << false << "cloudDeletedKeepLocal";
        QTest::newRow("after a lost update, a new cloud label") << true << "cloudDeletedSaveNew";
        QTest::newRow("after a lost update, this computer only") << true << "cloudDeletedKeepLocal";
    }

    void aLabelDeletedElsewhereIsSavedAnewOrKeptHere()
    {
        QFETCH(bool, lostBefore);
        QFETCH(QString, choice);
        if (lostBefore) {
            _cloud->adjust = [this](const RecordedRequest &request, ScriptedAnswer &answer) {
                if (request.rawPath == LabelCloudStandIn::savePath.toUtf8() && saves().size() == 1)
                    answer.closeWithoutAnswer = true;
            };
        }
        openEditedShelfFromMyCloud();
        const QString deletedId = _cloud->labels[0].id;
        saveWithKeys(lostBefore ? QStringLiteral("save_success_cloud_unknown") : QStringLiteral("save_success"));
        const QString filePath = *selectedTab().filePath;
        _cloud->labels.clear();

        nudgeRight();
        delete _window->findChild<Toast *>();
        QTest::keyClick(native(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(askedQuestion(*_window), trKey(QStringLiteral("cloud_deleted_question"),
                                                    {{QStringLiteral("title"), QStringLiteral("Shelf")}}));
        QVERIFY(shownToast(_window.get()).isEmpty());
        // After a lost answer the service is asked before anything is sent again.
        const qsizetype sent = lostBefore ? 1 : 2;
        QCOMPARE(saves().size(), sent);
        QVERIFY(!selectedTab().cloudId);
        QVERIFY(answerDialog(*_window, choice));

        if (choice == "cloudDeletedSaveNew") {
            QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));
            QCOMPARE(saves().size(), sent + 1);
            QVERIFY(!Json::parse(saves().last().body.toStdString()).contains("id"));
            QCOMPARE(_cloud->labels.size(), 1);
            QVERIFY(_cloud->labels[0].id != deletedId);
            QCOMPARE(shapeX(_cloud->labels[0].payload), *selectedShapeX());
            QCOMPARE(selectedTab().cloudId, std::optional<QString>(_cloud->labels[0].id));
            QCOMPARE(LabelSaveService::openByPath(filePath)->cloudId, std::optional<QString>(_cloud->labels[0].id));
            QVERIFY(!LabelSaveService::openByPath(filePath)->keptLocal);
        } else {
            QVERIFY(askedQuestion(*_window).isEmpty());
            QVERIFY(_cloud->labels.isEmpty());
            QVERIFY(!selectedTab().cloudId && !selectedTab().cloudVersion);
            QVERIFY(!LabelSaveService::openByPath(filePath)->cloudId);
            // Kept here: Ctrl+S writes the file alone and says so, also once the file is opened again.
            for (int restarted = 0; restarted < 2; ++restarted) {
                if (restarted) {
                    restart();
                    QTRY_VERIFY(recentFiles() && !recentFiles()->isLoading());
                    QTRY_COMPARE(recentTiles(QStringLiteral("Shelf")).size(), 1);
                    clickRecentTile(QStringLiteral("Shelf"));
                    QTRY_VERIFY(selectedLabelPage(*_window));
                    QCOMPARE(*selectedTab().filePath, filePath);
                }
                nudgeRight();
                saveWithKeys(QStringLiteral("save_success_local_only"));
                QCOMPARE(shapeX(LabelSaveService::openByPath(filePath)->data), *selectedShapeX());
                QVERIFY(LabelSaveService::openByPath(filePath)->keptLocal);
            }
            QCOMPARE(saves().size(), sent);
            // The user's own choice of the cloud makes one new cloud label, the file's own: Ctrl+S updates it.
            delete _window->findChild<Toast *>();
            QVERIFY(chooseFileMenuEntry(selectedLabelPage(*_window)->editBar(), QStringLiteral("label_save_as"),
                                        QStringLiteral("label_save_to_cloud")));
            QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("save_success")));
            QCOMPARE(saves().size(), sent + 1);
            QVERIFY(!Json::parse(saves().last().body.toStdString()).contains("id"));
            QCOMPARE(_cloud->labels.size(), 1);
            QCOMPARE(shapeX(_cloud->labels[0].payload), *selectedShapeX());
            QVERIFY(!LabelSaveService::openByPath(filePath)->keptLocal);
            QCOMPARE(LabelSaveService::openByPath(filePath)->cloudId, std::optional<QString>(_cloud->labels[0].id));
            nudgeRight();
            saveWithKeys(QStringLiteral("save_success"));
            QCOMPARE(saves().size(), sent + 2);
            QCOMPARE(_cloud->labels.size(), 1);
            QCOMPARE(_cloud->labels[0].version, 2);
            QCOMPARE(shapeX(_cloud->labels[0].payload), *selectedShapeX());
        }
        const std::optional<OpenedLabelFile> file = LabelSaveService::openByPath(filePath);
        QVERIFY(!file->cloudUnconfirmed);
        QCOMPARE(shapeX(file->data), *selectedShapeX());
        QCOMPARE(*selectedTab().filePath, filePath);
    }

    // A service answer that cannot be read, a page instead of the service's envelope or a success whose data is no
    // label's, is named in a sentence of the user's language, never by a fragment of the answer.
    void anUnreadableAnswerReadsAsASentence_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::newRow("a page") << QByteArray("<html>busy</html>") << QByteArray("text/html");
        const QByteArray json = "application/json";
        QTest::newRow("data null") << QByteArray(R"({"code":200,"msg":"ok","data":null})") << json;
        QTest::newRow("data a text") << QByteArray(R"({"code":200,"msg":"ok","data":"ok"})") << json;
        QTest::newRow("data a list") << QByteArray(R"({"code":200,"msg":["ok"],"data":["ok"]})") << json;
    }

    void anUnreadableAnswerReadsAsASentence()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        _cloud->adjust = [body, contentType](const RecordedRequest &request, ScriptedAnswer &answer) {
            if (request.rawPath == LabelCloudStandIn::savePath.toUtf8())
                answer = {200, body, contentType};
        };
        openNewShelf();
        const QString sentence = trKey(QStringLiteral("service_error_unreadable_answer"));
        saveWithKeys(
            QStringLiteral("save_success_cloud_pending_with_reason"),
            trKey(QStringLiteral("save_success_cloud_pending_with_reason"), {{QStringLiteral("msg"), sentence}}));
    }

    // The question of a conflict reads whole in English and Chinese: every line of it and every button's text lies
    // inside the dialog's card.
    void theConflictQuestionReadsWhole_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("Chinese") << "zh";
    }

    void theConflictQuestionReadsWhole()
    {
        QFETCH(QString, language);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        const auto english = qScopeGuard([] { loadEnglishTranslations(); });
        meetAConflict();
        finishFades(*_window);
        const QString unreadable = unreadableChoiceDialog(*_window);
        QVERIFY2(unreadable.isEmpty(), qPrintable(unreadable));
        screenshot(*_window, QStringLiteral("conflict_question_") + language);
        QVERIFY(answerDialog(*_window, "cloudConflictCancel"));
    }
};

QEMBRA_TEST_MAIN(TestCloudWorkInWindow)
#include "test_cloud_work_in_window.moc"
