#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/pictures.h"
#include "support/tab_round.h"
#include "support/test_main.h"
#include "support/window_keys.h"

#include "app/qb_desktop_home_page.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "browser/label_file_tiles.h"
#include "browser/recent_file_rename_dialog.h"
#include "browser/recent_files_content.h"
#include "editor/cloud_conflict_choice.h"
#include "forms/color_picker_field.h"
#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/form_number_input.h"
#include "forms/label_settings_form.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "home/ai_generate_dialog.h"
#include "home/desktop_login_page.h"
#include "home/desktop_personal_center_dialog.h"
#include "home/home_page.h"
#include "home/home_right_sidebar.h"
#include "home/home_user_card.h"
#include "home/login_form.h"
#include "home/new_dialog_label.h"
#include "home/shortcut_help_dialog.h"
#include "image_print/image_add_text_dialog.h"
#include "image_print/image_crop_split_dialog.h"
#include "model/home_provider.h"
#include "model/label_file_path_utils.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>

// The keys of the program's dialogs, pressed at the main window as a user would: Tab goes through a dialog's
// fields and buttons in reading order and stays in it, Enter presses its main button, Escape cancels it alone
// (the unsaved-changes box: tests/app/test_unsaved_changes.cpp).
class TestDialogKeysInWindow : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackServices> _services;
    std::unique_ptr<QBDesktopHomePage> _window;

    QWindow *native() const { return _window->windowHandle(); }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(native(), pressed, modifiers);
    }
    void type(const QString &text) const
    {
        for (const QChar c : text)
            QTest::keyClick(native(), c.toLatin1());
    }
    static QWidget *focused() { return QApplication::focusWidget(); }

    // The keys that type `text` (letters, digits, "@" and "."), Shift held for a capital.
    static QList<QKeyCombination> keysOf(const QString &text)
    {
        QList<QKeyCombination> keys;
        for (const QChar c : text) {
            const auto code = Qt::Key(c.toUpper().unicode());
            keys << (c.isUpper() ? QKeyCombination(Qt::ShiftModifier, code) : QKeyCombination(code));
        }
        return keys;
    }

    // The row of the menu open over the window that reads `text`, once the menu is there.
    QWidget *menuRow(const QString &text) const
    {
        PopupLayer *layer = PopupLayer::openLayerOver(_window.get());
        if (!layer)
            return nullptr;
        finishFades(*_window);
        for (PopupRow *row : layer->findChildren<PopupRow *>()) {
            if (row->text() == text)
                return row;
        }
        return nullptr;
    }

    NewLabelDialog *openNewLabelDialog() const
    {
        QTest::mouseClick(_window->topBar()->addButton(), Qt::LeftButton);
        NewLabelDialog *dialog = nullptr;
        return QTest::qWaitFor([&] { return (dialog = _window->findChild<NewLabelDialog *>()) != nullptr; }) ? dialog
                                                                                                             : nullptr;
    }

    // The dialog shown on the topmost layer over the window, once its fade has ended.
    QWidget *shownLayer() const
    {
        PopupLayer *layer = nullptr;
        if (!QTest::qWaitFor([&] { return (layer = PopupLayer::openLayerOver(_window.get())) != nullptr; }))
            return nullptr;
        finishFades(*_window);
        return layer;
    }

    // How many times a round of stops goes back up against reading order (row by row from the top, each row from
    // the left) within `card`: once, from the last stop to the first, when it follows that order.
    static int readingOrderWraps(const QList<QWidget *> &round, const QWidget *card)
    {
        int wraps = 0;
        for (qsizetype i = 0; i < round.size(); ++i) {
            const QRect from(round.at(i)->mapTo(card, QPoint()), round.at(i)->size());
            const QWidget *next = round.at((i + 1) % round.size());
            const QRect to(next->mapTo(card, QPoint()), next->size());
            const bool sameRow = from.top() <= to.center().y() && to.center().y() <= from.bottom();
            if (sameRow ? to.x() < from.x() : to.center().y() < from.center().y())
                ++wraps;
        }
        return wraps;
    }

    static QString described(const QList<QWidget *> &controls)
    {
        QStringList texts;
        for (const QWidget *control : controls)
            texts << describeControl(control);
        return texts.join(QStringLiteral(", "));
    }

    // Alt+Down opens the focused dropdown's list; Down goes `steps` rows from its current one and Enter takes it.
    void chooseByKeys(FadeDropdown *dropdown, int steps) const
    {
        QCOMPARE(focused(), dropdown);
        key(Qt::Key_Down, Qt::AltModifier);
        QVERIFY(dropdown->openList());
        auto *list = dropdown->openList()->findChild<PopupList *>();
        QVERIFY(list);
        QTRY_COMPARE(focused(), list);
        for (int step = 0; step < steps; ++step)
            key(Qt::Key_Down);
        key(Qt::Key_Return);
        QTRY_VERIFY(!dropdown->isOpen());
        // The focus is back on the field, for the next Tab.
        QTRY_COMPARE(focused(), dropdown);
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _services = std::make_unique<LoopbackServices>();
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        _services.reset();
        resetTabs();
        loadEnglishTranslations();
    }

    // Width, Tab, Height typed, Enter: the new label has both; Tab went round the card and never left it.
    void theNewLabelDialogTakesTabAndEnter()
    {
        NewLabelDialog *dialog = openNewLabelDialog();
        QVERIFY(dialog);
        QLineEdit *width = dialog->form()->widthInput()->input();
        QLineEdit *height = dialog->form()->heightInput()->input();
        QTest::mouseClick(width, Qt::LeftButton);
        QTRY_COMPARE(focused(), width);
        width->selectAll();
        type(QStringLiteral("62"));
        key(Qt::Key_Tab);
        QCOMPARE(focused(), height);
        QVERIFY(height->hasSelectedText());
        type(QStringLiteral("41"));
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), width);
        key(Qt::Key_Tab);

        // The round: every stop inside the card, in reading order (row by row from the top, each row from the left),
        // once back up from the last to the first.
        const QList<QWidget *> round = tabRound(native(), *dialog);
        QVERIFY(round.last() && dialog->isAncestorOf(round.last()));
        QVERIFY(round.contains(static_cast<QWidget *>(dialog->form()->nameInput()))
                && round.contains(static_cast<QWidget *>(dialog->confirmButton())));
        QCOMPARE(readingOrderWraps(round, dialog), 1);

        key(Qt::Key_Return);
        QTRY_COMPARE(tabCount(), 2);
        const Json label = *homePageViewModelProvider().read()->getSelectPage()->data;
        QCOMPARE(label["width"], Json(62.0));
        QCOMPARE(label["height"], Json(41.0));
    }

    // From the name, Tab reaches the paper kind and then the size preset; each is opened, moved and taken by keys,
    // Enter on a closed one opens its list, Escape closes an open list alone, and the new label has what was
    // chosen.
    void theNewLabelFormsDropdownsTakeTabAndKeys()
    {
        NewLabelDialog *dialog = openNewLabelDialog();
        QVERIFY(dialog);
        LabelSettingsForm *form = dialog->form();
        QTest::mouseClick(form->nameInput(), Qt::LeftButton);
        QTRY_COMPARE(focused(), form->nameInput());
        type(QStringLiteral("Shelf"));
        key(Qt::Key_Tab);
        QCOMPARE(focused(), form->paperDropdown());
        chooseByKeys(form->paperDropdown(), 1);
        QCOMPARE(form->paperDropdown()->value(), QStringLiteral("black"));

        key(Qt::Key_Tab);
        FadeDropdown *size = form->sizeDropdown();
        QCOMPARE(focused(), size);
        // Escape closes the list and nothing else.
        key(Qt::Key_Space);
        QTRY_VERIFY(size->isOpen());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!size->isOpen());
        QVERIFY(_window->findChild<NewLabelDialog *>());
        QTRY_COMPARE(focused(), size);
        const QString before = size->value();
        chooseByKeys(size, 2);
        const QString chosen = size->value();
        QVERIFY(chosen != before);
        const QString width = form->widthInput()->text();
        QCOMPARE(width + QStringLiteral("x") + form->heightInput()->text() + QStringLiteral("mm"), chosen);

        // Enter on a closed dropdown opens its list, as Space and Alt+Down do, and leaves the dialog open; Escape
        // closes the list alone.
        key(Qt::Key_Return);
        QTRY_VERIFY(size->isOpen());
        QCOMPARE(tabCount(), 1);
        key(Qt::Key_Escape);
        QTRY_VERIFY(!size->isOpen());
        QTRY_COMPARE(focused(), size);
        QCOMPARE(size->value(), chosen);
        // Enter from a field presses "Confirm", and the dialog goes with its fields.
        QTest::mouseClick(form->nameInput(), Qt::LeftButton);
        QTRY_COMPARE(focused(), form->nameInput());
        key(Qt::Key_Return);
        QTRY_COMPARE(tabCount(), 2);
        const Json label = *homePageViewModelProvider().read()->getSelectPage()->data;
        QCOMPARE(label["name"], Json("Shelf"));
        QCOMPARE(label["paper"], Json("black"));
        QCOMPARE(QString::fromStdString(label["sizePreset"].get<std::string>()), chosen);
        QCOMPARE(label["width"].get<double>(), width.toDouble());
    }

    // The background colour: Tab reaches the field, Space opens its card with the Hex input taking the keys, Tab
    // stays on the card, Escape closes it alone and keeps what was typed.
    void theNewLabelsColourFieldTakesKeys()
    {
        NewLabelDialog *dialog = openNewLabelDialog();
        QVERIFY(dialog);
        ColorPickerField *colour = dialog->form()->colourField();
        QTest::mouseClick(dialog->form()->vOffsetInput()->input(), Qt::LeftButton);
        QTRY_COMPARE(focused(), dialog->form()->vOffsetInput()->input());
        key(Qt::Key_Tab);
        QCOMPARE(focused(), colour);
        key(Qt::Key_Space);
        QTRY_VERIFY(colour->openCard());
        QCOMPARE(focused(), colour->openCard()->hexInput);
        type(QStringLiteral("ff8800"));
        for (int press = 0; press < 5; ++press) {
            key(Qt::Key_Tab);
            QVERIFY(focused() && colour->openCard()->isAncestorOf(focused()));
        }
        key(Qt::Key_Escape);
        QTRY_VERIFY(!colour->openCard());
        QVERIFY(_window->findChild<NewLabelDialog *>());
        QTRY_COMPARE(focused(), colour);
        QCOMPARE(colour->texts().hex, QStringLiteral("ff8800"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(tabCount(), 2);
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->data->at("bgColor"), Json("ff8800"));
    }

    // Every dialog of the program: Tab goes round every control it shows and Shift+Tab the same way back, never
    // leaving it; on the dialogs of the window's layers in reading order.
    void everyDialogTakesEveryControlByTab_data()
    {
        QTest::addColumn<QString>("dialog");
        for (const char *dialog : {"new label", "login", "personal centre", "rename", "crop and split", "add text",
                                   "AI", "shortcut help", "conflict question"})
            QTest::newRow(dialog) << QString::fromLatin1(dialog);
    }

    void everyDialogTakesEveryControlByTab()
    {
        QFETCH(QString, dialog);
        QTemporaryDir folder;
        const QString picture = folder.filePath(QStringLiteral("photo.png"));
        {
            QFile file(picture);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(pngOfColour(QSize(400, 300), Qt::darkCyan));
        }
        const PickedImageRef ref{picture, QStringLiteral("photo.png"), QSize(400, 300)};
        const std::map<QString, std::function<void()>> openers{
            {QStringLiteral("new label"), [this] { QTest::mouseClick(_window->topBar()->addButton(), Qt::LeftButton); }},
            {QStringLiteral("login"), [this] { showDesktopLoginDialog(_window.get(), {}, false); }},
            {QStringLiteral("personal centre"),
             [this] { showDesktopPersonalCenterDialog(_window.get(), QStringLiteral("Reader")); }},
            {QStringLiteral("rename"), [this] { RecentFileRenameDialog::show(_window.get(), QStringLiteral("Shelf"), {}); }},
            {QStringLiteral("crop and split"), [this, ref] { ImageCropSplitDialog::open(_window.get(), ref, {}, {}); }},
            {QStringLiteral("add text"), [this, ref] { ImageAddTextDialog::open(_window.get(), ref, {}); }},
            {QStringLiteral("AI"), [this] { showAiGenerateDialog(_window.get(), {}); }},
            {QStringLiteral("shortcut help"), [this] { ShortcutHelpDialog::show(_window.get()); }},
            {QStringLiteral("conflict question"), [this] {
                 const QString id = homePageViewModelProvider().read()->addPage(
                     decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[]})"), QStringLiteral("Shelf"),
                     cloudLabelFilePath(QStringLiteral("7")), QStringLiteral("7"), 3);
                 askAboutCloudConflict(_window.get(), id, {});
             }}};
        openers.at(dialog)();
        QWidget *layer = shownLayer();
        QVERIFY(layer);
        QWidget *card = nullptr;
        for (QWidget *child : layer->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && !child->testAttribute(Qt::WA_TransparentForMouseEvents))
                card = child;
        }
        QVERIFY(card);
        screenshot(*_window, QStringLiteral("dialog_keys_") + QString(dialog).replace(QLatin1Char(' '), QLatin1Char('_')));

        const QList<QWidget *> controls = shownControls(*card);
        QVERIFY(!controls.isEmpty());
        key(Qt::Key_Tab);
        QVERIFY2(focused() && card->isAncestorOf(focused()), qPrintable(describeControl(focused())));
        const QList<QWidget *> round = tabRound(native(), *card);
        QVERIFY2(round.last() && card->isAncestorOf(round.last()), qPrintable(described(round)));
        QVERIFY2(controlsMissedBy(round, controls).isEmpty(), qPrintable(described(controlsMissedBy(round, controls))));
        QCOMPARE(readingOrderWraps(round, card), 1);
        QList<QWidget *> back = tabRound(native(), *card, false);
        std::reverse(back.begin() + 1, back.end());
        QCOMPARE(back, round);
    }

    // The forms of the home's menu entries: from a field clicked into, Shift+Tab goes back to the form's first
    // control and Tab from there goes through every control it shows before the focus leaves it.
    void everyHomeFormTakesEveryControlByTab_data()
    {
        QTest::addColumn<int>("entry");
        QTest::newRow("image print") << 7;
        QTest::newRow("feedback") << 10;
    }

    void everyHomeFormTakesEveryControlByTab()
    {
        QFETCH(int, entry);
        auto *home = qobject_cast<QBHomePage *>(_window->pageStack()->widget(0));
        QVERIFY(home);
        QTest::mouseClick(home->menuEntry(entry), Qt::LeftButton);
        QWidget *form = home->content();
        QTRY_VERIFY(form && form->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        const QList<QWidget *> controls = shownControls(*form);
        const auto field = std::find_if(controls.begin(), controls.end(),
                                        [](QWidget *control) { return qobject_cast<QLineEdit *>(control); });
        QVERIFY(field != controls.end());
        QTest::mouseClick(*field, Qt::LeftButton);
        QTRY_COMPARE(focused(), *field);
        QList<QWidget *> back = tabRound(native(), *form, false);
        QVERIFY2(back.size() > 1 && !(back.last() && form->isAncestorOf(back.last())), qPrintable(described(back)));
        key(Qt::Key_Tab);
        QVERIFY(focused() && form->isAncestorOf(focused()));
        const QList<QWidget *> round = tabRound(native(), *form);
        QVERIFY2(!(round.last() && form->isAncestorOf(round.last())), qPrintable(described(round)));
        QVERIFY2(controlsMissedBy(round, controls).isEmpty(), qPrintable(described(controlsMissedBy(round, controls))));
    }

    void keysTypedAsADialogOpensReachItsField_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("dialog");
        for (const char *language : {"en", "zh"}) {
            for (const char *dialog : {"new label", "login", "rename"})
                QTest::addRow("%s, %s", language, dialog) << language << dialog;
        }
    }

    // Each opened by a click and typed into at once, the keys handed to the window before it has drawn anything: the
    // first field of the dialog holds them, in place of the old name of the rename; the new label then bears the name
    // typed and is saved under it, and the file is renamed so.
    void keysTypedAsADialogOpensReachItsField()
    {
        QFETCH(QString, language);
        QFETCH(QString, dialog);
        _window.reset();
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        writeLabelFile(_services->labelFolder(), QStringLiteral("Shelf.qbl"), R"({"width":40.0,"height":30.0})");
        _window = showFreshMainWindow();
        QVERIFY(_window);
        auto *home = qobject_cast<QBHomePage *>(_window->pageStack()->widget(0));
        QVERIFY(home);
        const QString typed = dialog == QLatin1String("login") ? QStringLiteral("reader@example.com")
                                                               : QStringLiteral("Parcel");
        QLineEdit *field = nullptr;
        if (dialog == QLatin1String("new label")) {
            QTest::mouseClick(home->newLabelButton(), Qt::LeftButton);
            typeAheadAtWindow(native(), keysOf(typed));
            auto *card = _window->findChild<NewLabelDialog *>();
            QVERIFY(card);
            field = card->form()->nameInput();
        } else if (dialog == QLatin1String("login")) {
            auto *sidebar = _window->findChild<HomeRightSidebar *>();
            QVERIFY(sidebar);
            QTest::mouseClick(sidebar->userCard(), Qt::LeftButton);
            typeAheadAtWindow(native(), keysOf(typed));
            auto *page = _window->findChild<DesktopLoginPage *>();
            QVERIFY(page);
            field = page->form()->emailInput();
        } else {
            auto *recent = qobject_cast<RecentFilesContent *>(home->content());
            QVERIFY(recent);
            QTRY_VERIFY(!recent->isLoading() && recent->tiles().size() == 1);
            QTest::mouseClick(recent->tiles().first()->moreButton(), Qt::LeftButton);
            QWidget *rename = nullptr;
            QTRY_VERIFY((rename = menuRow(trKey(QStringLiteral("home_recent_menu_rename")))));
            QTest::mouseClick(rename, Qt::LeftButton);
            // The menu's choice reaches the view once the menu has closed: the dialog opens then.
            RecentFileRenameDialog *card = nullptr;
            QTRY_VERIFY((card = _window->findChild<RecentFileRenameDialog *>()));
            typeAheadAtWindow(native(), keysOf(typed));
            field = card->field();
        }
        QTRY_COMPARE(field->text(), typed);
        QCOMPARE(focused(), field);
        finishFades(*_window);
        screenshot(*_window, QStringLiteral("typed_as_opened_%1_%2").arg(language, QString(dialog).replace(' ', '_')));
        if (dialog == QLatin1String("login"))
            return;
        key(Qt::Key_Return);
        const QString file = QDir(_services->labelFolder()).filePath(QStringLiteral("Parcel.qbl"));
        if (dialog == QLatin1String("rename")) {
            QTRY_VERIFY(QFile::exists(file));
            QVERIFY(!QFile::exists(QDir(_services->labelFolder()).filePath(QStringLiteral("Shelf.qbl"))));
            return;
        }
        QTRY_COMPARE(tabCount(), 2);
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->title, typed);
        key(Qt::Key_S, Qt::ControlModifier);
        QTRY_VERIFY(QFile::exists(file));
    }

    void escapeClosesTheNewLabelDialogAlone()
    {
        QVERIFY(openNewLabelDialog());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!_window->findChild<NewLabelDialog *>());
        QCOMPARE(tabCount(), 1);
    }

    // The e-mail address, Tab, the code (the button beside it comes next); Enter presses "Log in".
    void theLoginDialogTakesTabAndEnter()
    {
        showDesktopLoginDialog(_window.get(), {}, false);
        DesktopLoginPage *page = nullptr;
        QTRY_VERIFY((page = _window->findChild<DesktopLoginPage *>()));
        LoginForm *form = page->form();
        QSignalSpy pressed(form, &LoginForm::loginPressed);
        QTest::mouseClick(form->emailInput(), Qt::LeftButton);
        QTRY_COMPARE(focused(), form->emailInput());
        type(QStringLiteral("reader@example.com"));
        key(Qt::Key_Tab);
        QCOMPARE(focused(), form->codeInput());
        type(QStringLiteral("123456"));
        key(Qt::Key_Return);
        QCOMPARE(pressed.size(), 1);
        QCOMPARE(form->codeInput()->text(), QStringLiteral("123456"));
        QCOMPARE(form->emailInput()->text(), QStringLiteral("reader@example.com"));
    }
};

QEMBRA_TEST_MAIN(TestDialogKeysInWindow)
#include "test_dialog_keys_in_window.moc"
