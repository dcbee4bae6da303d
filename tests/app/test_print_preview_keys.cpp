#include "support/main_window.h"
#include "support/print_windows.h"
#include "support/settings_sandbox.h"
#include "support/tab_round.h"
#include "support/test_cups.h"
#include "support/test_main.h"
#include "support/url_catcher.h"

#include "app/qb_desktop_home_page.h"
#include "forms/fade_dropdown.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "platform/translations.h"
#include "print/label_print_preview_dialog.h"
#include "print/open_printer_settings_io.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

// The print preview opened with Ctrl+P takes the keys as a dialog does, in English and in Chinese: Enter prints to
// the chosen queue of the private CUPS daemon from Print and from a field, opens the list of a closed dropdown, and
// presses any other button that has the focus instead; Tab goes round every control, the printer among them,
// whose list the keys open and choose from. Skipped when the daemon is not running (scripts/test-services.sh
// start).
class TestPrintPreviewKeys : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;
    LabelPrintPreviewDialog *_dialog = nullptr;
    // The addresses the program asked the desktop to open (the printer's settings page).
    UrlCatcher _browser;

    static QWidget *focused() { return QApplication::focusWidget(); }
    void key(Qt::Key pressed, Qt::KeyboardModifiers modifiers = {}) const
    {
        QTest::keyClick(_dialog->windowHandle(), pressed, modifiers);
    }

    // A title unique to the test and its row: it names the job and the file cups-pdf writes.
    static QString jobTitle()
    {
        return QStringLiteral("keys-%1-%2-%3")
            .arg(QCoreApplication::applicationPid())
            .arg(QString::fromLatin1(QTest::currentTestFunction()).left(12))
            .arg(QString::fromLatin1(QTest::currentDataTag()).toLower().remove(QRegularExpression("[^a-z0-9]")));
    }

    // A fresh window in the language, and the preview of a small label opened with Ctrl+P.
    bool openPreview(const QString &language, const QString &title)
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      language);
        _window = showFreshMainWindow();
        if (!_window)
            return false;
        const Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[{"id":"t","type":"text",
            "x":30,"y":30,"width":300,"height":60,"content":"Keys","fontSize":40}]})");
        _dialog = openPrintPreviewOf(*_window, label, title);
        return _dialog && QTest::qWaitFor([this] { return _dialog->isActiveWindow(); });
    }

    // Waits for the job titled `title`: completed on `queue` and its file written, which is then removed; true when
    // it was the only one.
    static bool printedOnceTo(const QString &queue, const QString &title)
    {
        const QString job = printedJobFile(title, 1);
        if (job.isEmpty() || !QTest::qWaitFor([&] { return completedJobs(queue, title) >= 1; }, 60'000))
            return false;
        QFile::remove(job);
        return completedJobs(queue, title) == 1;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
    }

    void cleanup()
    {
        _window.reset();
        _dialog = nullptr;
        _browser.opened.clear();
        resetTabs();
        loadEnglishTranslations();
    }

    void enterPrintsToTheChosenQueue_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("focus");
        for (const char *language : {"en", "zh"}) {
            for (const char *focus : {"after Ctrl+P", "offset field"})
                QTest::addRow("%s, %s", language, focus) << language << focus;
        }
    }

    // Enter with the focus where the user left it sends one job to the queue the dialog chose, the system's default.
    void enterPrintsToTheChosenQueue()
    {
        QFETCH(QString, language);
        QFETCH(QString, focus);
        const QString title = jobTitle();
        QVERIFY(openPreview(language, title));
        const QString queue = _dialog->selectedPrinter()->name;
        QCOMPARE(queue, QStringLiteral("QembraPdf"));
        QCOMPARE(focused(), _dialog->confirmButton());
        if (focus == QLatin1String("offset field")) {
            QTest::mouseClick(_dialog->hOffsetInput(), Qt::LeftButton);
            QTRY_COMPARE(focused(), _dialog->hOffsetInput());
            QTest::keyClick(_dialog->windowHandle(), Qt::Key_Backspace);
            QTest::keyClick(_dialog->windowHandle(), Qt::Key_0);
        }
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!_window->findChild<LabelPrintPreviewDialog *>(), 60'000);
        QVERIFY(printedOnceTo(queue, title));
        QVERIFY2(_browser.opened.isEmpty(), qPrintable(_browser.opened.value(0).toString()));
    }

    void enterPressesTheFocusedButtonAlone_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // Every button of the dialog but Print in turn, each time in a preview opened anew: Tab to it, Enter: it is
    // pressed, once, and no other button, Print neither. The printer's settings open by Enter on their link.
    void enterPressesTheFocusedButtonAlone()
    {
        QFETCH(QString, language);
        qsizetype count = -1;
        for (qsizetype index = 0; count < 0 || index < count; ++index) {
            _window.reset();
            resetTabs();
            _browser.opened.clear();
            QVERIFY(openPreview(language, jobTitle()));
            QList<QAbstractButton *> buttons;
            for (QAbstractButton *button : _dialog->findChildren<QAbstractButton *>()) {
                if (button->isVisible() && button->isEnabled() && (button->focusPolicy() & Qt::TabFocus))
                    buttons << button;
            }
            if (count < 0)
                count = buttons.size();
            QCOMPARE(buttons.size(), count);
            QVERIFY(buttons.contains(_dialog->confirmButton()) && buttons.contains(_dialog->printerSettingsLink()));
            QAbstractButton *target = buttons.at(index);
            if (target == _dialog->confirmButton())
                continue;
            for (int press = 0; press < 40 && focused() != target; ++press)
                key(Qt::Key_Tab);
            QCOMPARE(focused(), target);
            std::vector<std::unique_ptr<QSignalSpy>> pressed;
            for (QAbstractButton *button : buttons)
                pressed.push_back(std::make_unique<QSignalSpy>(button, &QAbstractButton::clicked));
            const QString focus = describeControl(target);
            const bool settings = target == _dialog->printerSettingsLink();
            key(Qt::Key_Return);
            for (qsizetype other = 0; other < count; ++other) {
                QVERIFY2(pressed.at(other)->size() == (other == index ? 1 : 0),
                         qPrintable(QStringLiteral("focus on %1, pressed %2").arg(focus, QString::number(other))));
            }
            if (settings)
                QTRY_COMPARE(_browser.opened.size(), 1);
        }
    }

    void tabReachesThePrinterAndKeysChooseIt_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // Tab goes round every control of the dialog and Shift+Tab the same way back. From the top, Tab reaches the
    // printer; Alt+Down or Space opens its list, the arrows move to another queue, Enter takes it and Escape closes a
    // list alone. The printer's settings open by their own button, and Enter on the closed dropdown prints to the
    // chosen queue.
    void tabReachesThePrinterAndKeysChooseIt()
    {
        QFETCH(QString, language);
        const QString title = jobTitle();
        QVERIFY(openPreview(language, title));
        screenshot(*_dialog, title);

        const QList<QWidget *> round = tabRound(_dialog->windowHandle(), *_dialog);
        QVERIFY(round.last() && _dialog->isAncestorOf(round.last()));
        const QList<QWidget *> missed = controlsMissedBy(round, shownControls(*_dialog));
        QVERIFY2(missed.isEmpty(), qPrintable(describeControl(missed.value(0))));
        QList<QWidget *> back = tabRound(_dialog->windowHandle(), *_dialog, false);
        std::reverse(back.begin() + 1, back.end());
        QCOMPARE(back, round);

        // From Print, the last stop, the next Tab starts again at the top; the printer is the second stop.
        QCOMPARE(focused(), _dialog->confirmButton());
        key(Qt::Key_Tab);
        QCOMPARE(focused(), _dialog->closeButton());
        key(Qt::Key_Tab);
        FadeDropdown *printers = _dialog->printerDropdown();
        QCOMPARE(focused(), printers);

        const QString target = QStringLiteral("QembraLabel40x30");
        key(Qt::Key_Down, Qt::AltModifier);
        QTRY_VERIFY(printers->isOpen());
        auto *list = printers->openList()->findChild<PopupList *>();
        QVERIFY(list);
        QTRY_COMPARE(focused(), list);
        // Escape closes the list alone.
        key(Qt::Key_Escape);
        QTRY_VERIFY(!printers->isOpen());
        QVERIFY(_dialog->isVisible());
        QTRY_COMPARE(focused(), printers);
        key(Qt::Key_Space);
        QTRY_VERIFY(printers->isOpen());
        list = printers->openList()->findChild<PopupList *>();
        const qsizetype wanted = std::find_if(list->rows().begin(), list->rows().end(),
                                              [&](const PopupRow *row) { return row->text() == target; })
                                 - list->rows().begin();
        QVERIFY(wanted < list->rows().size());
        for (int press = 0; press < 40 && list->currentRow() != wanted; ++press)
            key(list->currentRow() < wanted ? Qt::Key_Down : Qt::Key_Up);
        QCOMPARE(list->currentRow(), int(wanted));
        key(Qt::Key_Return);
        QTRY_VERIFY(!printers->isOpen());
        QCOMPARE(_dialog->selectedPrinter()->name, target);
        QCOMPARE(printers->value(), target);
        QTRY_COMPARE(focused(), printers);

        // The settings of the chosen printer open by their own button, Space.
        key(Qt::Key_Tab);
        QCOMPARE(focused(), _dialog->printerSettingsLink());
        key(Qt::Key_Space);
        QTRY_COMPARE(_browser.opened, QList<QUrl>{cupsPrinterPageUrl(target)});

        // Back on the closed dropdown, Enter opens its list again; Escape closes it, and Print prints to the chosen
        // queue.
        key(Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(focused(), printers);
        key(Qt::Key_Return);
        QTRY_VERIFY(printers->isOpen());
        key(Qt::Key_Escape);
        QTRY_VERIFY(!printers->isOpen());
        QVERIFY(_dialog->isVisible());
        QTest::mouseClick(_dialog->confirmButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!_window->findChild<LabelPrintPreviewDialog *>(), 60'000);
        QVERIFY(printedOnceTo(target, title));
        QCOMPARE(_browser.opened.size(), 1);
    }

    void enterOpensEveryDropdown_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("zh") << "zh";
    }

    // Tab to each of the dialog's dropdowns in turn (the printer, the density, the speed), Enter: its list opens and
    // no job is sent; Escape closes the list alone. Enter from Print then sends the one job.
    void enterOpensEveryDropdown()
    {
        QFETCH(QString, language);
        const QString title = jobTitle();
        QVERIFY(openPreview(language, title));
        const QString queue = _dialog->selectedPrinter()->name;
        const QList<FadeDropdown *> dropdowns = _dialog->findChildren<FadeDropdown *>();
        QCOMPARE(dropdowns.size(), 3);
        for (FadeDropdown *dropdown : dropdowns) {
            for (int press = 0; press < 40 && focused() != dropdown; ++press)
                key(Qt::Key_Tab);
            QCOMPARE(focused(), dropdown);
            const QString value = dropdown->value();
            key(Qt::Key_Return);
            QTRY_VERIFY(dropdown->isOpen());
            // No print began: Print is not busy with a job.
            QVERIFY(_dialog->confirmButton()->isEnabled());
            QTRY_VERIFY(focused() && dropdown->openList()->isAncestorOf(focused()));
            key(Qt::Key_Escape);
            QTRY_VERIFY(!dropdown->isOpen());
            QTRY_COMPARE(focused(), dropdown);
            QCOMPARE(dropdown->value(), value);
            QVERIFY(_dialog->isVisible());
        }
        QCOMPARE(completedJobs(queue, title), 0);
        _dialog->confirmButton()->setFocus(Qt::TabFocusReason);
        key(Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(!_window->findChild<LabelPrintPreviewDialog *>(), 60'000);
        QVERIFY(printedOnceTo(queue, title));
    }
};

QEMBRA_TEST_MAIN(TestPrintPreviewKeys)
#include "test_print_preview_keys.moc"
