#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/title_bar_tiles.h"
#include "app/top_bar.h"
#include "forms/form_number_input.h"
#include "forms/label_settings_form.h"
#include "home/desktop_login_page.h"
#include "home/login_form.h"
#include "home/new_dialog_label.h"
#include "model/home_provider.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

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

    NewLabelDialog *openNewLabelDialog() const
    {
        QTest::mouseClick(_window->topBar()->addButton(), Qt::LeftButton);
        NewLabelDialog *dialog = nullptr;
        return QTest::qWaitFor([&] { return (dialog = _window->findChild<NewLabelDialog *>()) != nullptr; }) ? dialog
                                                                                                             : nullptr;
    }

    // Tab pressed until the focus is back where it began; the widgets it went through, none outside the card.
    QList<QWidget *> tabRound(QWidget *card) const
    {
        QList<QWidget *> stops{focused()};
        for (int i = 0; i < 40; ++i) {
            key(Qt::Key_Tab);
            if (!focused() || !card->isAncestorOf(focused()))
                return stops << focused();
            if (focused() == stops.first())
                return stops;
            stops << focused();
        }
        return stops;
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
        const QList<QWidget *> round = tabRound(dialog);
        QVERIFY(dialog->isAncestorOf(round.last()));
        QVERIFY(round.contains(static_cast<QWidget *>(dialog->form()->nameInput()))
                && round.contains(static_cast<QWidget *>(dialog->confirmButton())));
        int wraps = 0;
        for (qsizetype i = 0; i < round.size(); ++i) {
            const QRect from(round.at(i)->mapTo(dialog, QPoint()), round.at(i)->size());
            const QWidget *next = round.at((i + 1) % round.size());
            const QRect to(next->mapTo(dialog, QPoint()), next->size());
            const bool sameRow = from.top() <= to.center().y() && to.center().y() <= from.bottom();
            if (sameRow ? to.x() < from.x() : to.center().y() < from.center().y())
                ++wraps;
        }
        QCOMPARE(wraps, 1);

        key(Qt::Key_Return);
        QTRY_COMPARE(tabCount(), 2);
        const Json label = *homePageViewModelProvider().read()->getSelectPage()->data;
        QCOMPARE(label["width"], Json(62.0));
        QCOMPARE(label["height"], Json(41.0));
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
