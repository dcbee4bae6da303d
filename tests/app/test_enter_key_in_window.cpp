#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/screen_pixels.h"
#include "support/test_main.h"
#include "support/url_catcher.h"

#include "app/qb_desktop_home_page.h"
#include "app/qembra_application.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "browser/label_file_tiles.h"
#include "browser/recent_file_rename_dialog.h"
#include "browser/recent_files_content.h"
#include "editor/cloud_conflict_choice.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "home/desktop_login_page.h"
#include "home/desktop_personal_center_dialog.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "model/label_file_path_utils.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStackedWidget>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace {

const QByteArray shelfLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"s","type":"shape","shapeType":"rect","x":60.0,"y":60.0,"width":120.0,"height":80.0}]})";

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Enter in the program's dialogs and questions, in English and in Chinese, pressed at the main window as a user
// would: it presses the button that has the focus and that one alone, whichever it is; the main button only from
// a field or when no button has the focus (tests/app/test_dialog_keys_in_window.cpp).
class TestEnterKeyInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackServices> _services;
    std::unique_ptr<QBDesktopHomePage> _window;
    // None of the addresses the program asks the desktop to open is opened for real.
    UrlCatcher _browser;

    QWindow *native() const { return _window->windowHandle(); }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(native(), pressed, modifiers);
    }
    static QWidget *focused() { return QApplication::focusWidget(); }

    static void loadLanguage(const QString &language)
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
    }

    bool freshWindow()
    {
        _window.reset();
        resetTabs();
        // The services of the last window go first: they take their settings from the environment with them.
        _services.reset();
        _services = std::make_unique<LoopbackServices>();
        _services->answerSavesAsNewCloudLabels();
        QDir().mkpath(_services->labelFolder());
        _window = showFreshMainWindow();
        return _window != nullptr;
    }

    // The card on the topmost layer over the window, once its fade has ended.
    QWidget *shownCard() const
    {
        PopupLayer *layer = nullptr;
        if (!QTest::qWaitFor([&] { return (layer = PopupLayer::openLayerOver(_window.get())) != nullptr; }))
            return nullptr;
        finishFades(*_window);
        QWidget *card = nullptr;
        for (QWidget *child : layer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->testAttribute(Qt::WA_TransparentForMouseEvents))
                card = child;
        }
        return card;
    }

    // The buttons of `card` that Tab reaches, shown and enabled.
    static QList<QAbstractButton *> buttonsOf(const QWidget &card)
    {
        QList<QAbstractButton *> buttons;
        for (QAbstractButton *button : card.findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
                buttons << button;
        }
        return buttons;
    }

    // Opens the label file in the window and moves its shape with the keys, so that it has unsaved changes.
    QString openEditedShelf()
    {
        const QString path = writeLabelFile(_services->labelFolder(), QStringLiteral("Shelf.qbl"), shelfLabel);
        if (!openLabelFiles(*_window, {path}))
            return {};
        key(Qt::Key_A, Qt::ControlModifier);
        key(Qt::Key_Right);
        if (!QTest::qWaitFor([] {
                return (*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]["x"] == Json(67.5);
            }))
            return {};
        return path;
    }

    void clickChipClose()
    {
        const QList<TopBarItem *> chips = _window->topBar()->chips();
        QVERIFY(!chips.isEmpty());
        TopBarItem *chip = chips.last();
        QTest::mouseClick(chip, Qt::LeftButton, {}, chip->layoutFor(chip->width()).closeBox.center().toPoint());
    }

    RecentFilesContent *recentFiles() const
    {
        auto *home = qobject_cast<QBHomePage *>(_window->pageStack()->widget(0));
        return home ? qobject_cast<RecentFilesContent *>(home->content()) : nullptr;
    }

    // A label file in the recent files, and the question its menu's "Delete" asks.
    QString askToDeleteShelf()
    {
        const QString path = writeLabelFile(_services->labelFolder(), QStringLiteral("Shelf.qbl"), shelfLabel);
        if (!freshWindowKeepingFiles())
            return {};
        LabelFileTile *tile = nullptr;
        if (!QTest::qWaitFor([&] {
                RecentFilesContent *recent = recentFiles();
                for (LabelFileTile *shown : recent ? recent->tiles() : QList<LabelFileTile *>()) {
                    if (shown->title() == QStringLiteral("Shelf"))
                        tile = shown;
                }
                return tile != nullptr;
            }))
            return {};
        QTest::mouseClick(tile->moreButton(), Qt::LeftButton);
        if (!QTest::qWaitFor([this] { return PopupLayer::openLayerOver(_window.get()) != nullptr; }))
            return {};
        finishFades(*_window);
        for (PopupRow *row : PopupLayer::openLayerOver(_window.get())->findChildren<PopupRow *>()) {
            if (row->text() == trKey(QStringLiteral("home_recent_menu_delete_record"))) {
                QTest::mouseClick(row, Qt::LeftButton);
                return QTest::qWaitFor([this] { return !askedQuestion(*_window).isEmpty(); }) ? path : QString();
            }
        }
        return {};
    }

    // A window shown anew over the label folder as it stands.
    bool freshWindowKeepingFiles()
    {
        _window.reset();
        _window = showFreshMainWindow();
        return _window != nullptr;
    }

    // Opens the dialog of this name over a fresh window.
    bool openDialog(const QString &dialog)
    {
        if (!freshWindow())
            return false;
        const std::map<QString, std::function<bool()>> openers{
            {QStringLiteral("login"),
             [this] {
                 showDesktopLoginDialog(_window.get(), {}, false);
                 return true;
             }},
            {QStringLiteral("personal centre"),
             [this] {
                 showDesktopPersonalCenterDialog(_window.get(), QStringLiteral("Reader"));
                 return true;
             }},
            {QStringLiteral("rename"),
             [this] {
                 RecentFileRenameDialog::show(_window.get(), QStringLiteral("Shelf"), [](const auto &) {});
                 return true;
             }},
            {QStringLiteral("conflict question"),
             [this] {
                 const QString id = homePageViewModelProvider().read()->addPage(
                     decodeLabelJson(shelfLabel.toStdString()), QStringLiteral("Shelf"),
                     cloudLabelFilePath(QStringLiteral("7")), QStringLiteral("7"), 3);
                 askAboutCloudConflict(_window.get(), id, [] {});
                 return true;
             }},
            {QStringLiteral("unsaved question"),
             [this] {
                 if (openEditedShelf().isEmpty())
                     return false;
                 clickChipClose();
                 return true;
             }},
            {QStringLiteral("delete question"), [this] { return !askToDeleteShelf().isEmpty(); }}};
        return openers.at(dialog)();
    }

    // Tab until the focus is on `button`; false when it never comes.
    bool tabTo(const QWidget *button) const
    {
        for (int press = 0; press < 60 && focused() != button; ++press)
            key(Qt::Key_Tab);
        return focused() == button;
    }

private Q_SLOTS:
    void cleanup()
    {
        _window.reset();
        resetTabs();
        _services.reset();
        loadEnglishTranslations();
    }

    void enterPressesTheFocusedButtonAlone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dialog");
        for (const char *language : {"en", "zh"}) {
            // (The new-label dialog's buttons include the picture chooser's, which opens the system's file dialog.)
            for (const char *dialog :
                 {"unsaved question", "delete question", "conflict question", "rename", "login", "personal centre"})
                QTest::addRow("%s, %s", language, dialog) << language << dialog;
        }
    }

    // Every button of the dialog in turn, each time in a dialog opened anew: Tab to it, Enter: it is pressed, once,
    // and no other button of the dialog is.
    void enterPressesTheFocusedButtonAlone()
    {
        QFETCH(QString, language);
        QFETCH(QString, dialog);
        loadLanguage(language);
        qsizetype count = -1;
        for (qsizetype index = 0; count < 0 || index < count; ++index) {
            QVERIFY(openDialog(dialog));
            QWidget *card = shownCard();
            QVERIFY(card);
            const QList<QAbstractButton *> buttons = buttonsOf(*card);
            if (count < 0) {
                count = buttons.size();
                QVERIFY2(count >= 2, qPrintable(QString::number(count)));
            }
            QCOMPARE(buttons.size(), count);
            QAbstractButton *target = buttons.at(index);
            QVERIFY2(tabTo(target), qPrintable(target->objectName() + QLatin1Char(' ') + target->text()));
            std::vector<std::unique_ptr<QSignalSpy>> pressed;
            for (QAbstractButton *button : buttons)
                pressed.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
            key(Qt::Key_Return);
            for (qsizetype other = 0; other < count; ++other) {
                QVERIFY2(pressed.at(other)->size() == (other == index ? 1 : 0),
                         qPrintable(QStringLiteral("focus on %1 (%2), pressed %3 (%4): %5 times")
                                        .arg(index)
                                        .arg(target->objectName() + QLatin1Char(' ') + target->text())
                                        .arg(other)
                                        .arg(QString::number(pressed.at(other)->size()))));
            }
        }
    }

    void theFocusedButtonShowsTheRing_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char *dialog :
             {"unsaved question", "delete question", "conflict question", "rename", "login", "personal centre"})
            QTest::newRow(dialog) << dialog;
    }

    // In the program's look, every button of a dialog that Tab reaches rings its edge while it has the focus: a
    // band of the accent blue along its left side with a white line inside it, on a white button as on a blue one;
    // none while another button has the focus.
    void theFocusedButtonShowsTheRing()
    {
        QFETCH(QString, dialog);
        applyApplicationLook();
        QVERIFY(openDialog(dialog));
        QWidget *card = shownCard();
        QVERIFY(card);
        const QList<QAbstractButton *> buttons = buttonsOf(*card);
        const auto ringed = [this](const QWidget &button) {
            const QImage shot = shownOnScreen(*_window);
            const QRect area = areaInWindow(button);
            // The middle third of its height, where the ring's rounded corners have ended.
            const int rows = area.height() / 3;
            const QRect band(area.left(), area.top() + rows, 2, rows);
            const QRect line(area.left() + 2, band.top(), 1, rows);
            return pixelsNear(shot, band, QColor(brand::blue), 40) == 2 * rows
                   && pixelsNear(shot, line, Qt::white, 40) == rows;
        };
        for (QAbstractButton *button : buttons) {
            const QString name = button->objectName() + QLatin1Char(' ') + button->text();
            QVERIFY2(tabTo(button), qPrintable(name));
            QTRY_VERIFY2(ringed(*button), qPrintable(name));
            for (QAbstractButton *other : buttons) {
                if (other != button)
                    QVERIFY2(!ringed(*other), qPrintable(name + QStringLiteral(" and ") + other->objectName()));
            }
        }
    }

    void theFocusedCancelDeletesNothing_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // The delete question with the focus on Cancel: Enter closes it, the file stays on disk and nothing says it was
    // deleted; from Cancel, Shift+Tab to OK and Enter deletes it.
    void theFocusedCancelDeletesNothing()
    {
        QFETCH(QString, language);
        loadLanguage(language);
        QVERIFY(freshWindow());
        const QString path = askToDeleteShelf();
        QVERIFY(!path.isEmpty());
        QWidget *card = shownCard();
        QVERIFY(card);
        auto *cancel = card->findChild<QAbstractButton *>(QStringLiteral("labelFilesConfirmCancel"));
        QVERIFY(tabTo(cancel));
        key(Qt::Key_Return);
        QTRY_VERIFY(!PopupLayer::openLayerOver(_window.get()));
        QCOMPARE(fileBytes(path), shelfLabel);
        QVERIFY(shownToast(_window.get()) != trKey(QStringLiteral("delete_success")));

        QTest::mouseClick(recentFiles()->tiles().first()->moreButton(), Qt::LeftButton);
        QTRY_VERIFY(PopupLayer::openLayerOver(_window.get()));
        finishFades(*_window);
        for (PopupRow *row : PopupLayer::openLayerOver(_window.get())->findChildren<PopupRow *>()) {
            if (row->text() == trKey(QStringLiteral("home_recent_menu_delete_record")))
                QTest::mouseClick(row, Qt::LeftButton);
        }
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        card = shownCard();
        QVERIFY(tabTo(card->findChild<QAbstractButton *>(QStringLiteral("labelFilesConfirmOk"))));
        key(Qt::Key_Return);
        QTRY_COMPARE(shownToast(_window.get()), trKey(QStringLiteral("delete_success")));
        QVERIFY(!QFile::exists(path));
    }

    void theFocusedCancelKeepsTheChangedTab_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // The unsaved-changes question with the focus on Cancel: Enter keeps the tab with its change and writes
    // nothing; opened again, Enter with no button focused answers "Save".
    void theFocusedCancelKeepsTheChangedTab()
    {
        QFETCH(QString, language);
        loadLanguage(language);
        QVERIFY(freshWindow());
        const QString path = openEditedShelf();
        QVERIFY(!path.isEmpty());
        clickChipClose();
        QWidget *card = shownCard();
        QVERIFY(card);
        QVERIFY(tabTo(card->findChild<QAbstractButton *>(QStringLiteral("unsavedChangesCancel"))));
        const qsizetype requests = _services->server.requests().size();
        key(Qt::Key_Return);
        QTRY_VERIFY(!PopupLayer::openLayerOver(_window.get()));
        QCOMPARE(tabCount(), 2);
        QCOMPARE((*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]["x"], Json(67.5));
        QCOMPARE(fileBytes(path), shelfLabel);
        QCOMPARE(_services->server.requests().size(), requests);

        clickChipClose();
        QVERIFY(shownCard());
        key(Qt::Key_Return);
        QTRY_COMPARE(tabCount(), 1);
        QVERIFY(fileBytes(path) != shelfLabel);
    }
};

QEMBRA_TEST_MAIN(TestEnterKeyInWindow)
#include "test_enter_key_in_window.moc"
