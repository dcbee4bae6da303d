/*
 * Drives the rename dialog with synthetic keys and clicks and checks the one answer it hands back.
 * open() shows the dialog over the window that init() built, and the callback stores its argument
 * in _result, which the tests then read. _dialog is set by open() as well, so a test calls open()
 * before it touches either. cleanup() destroys the window, and with it the dialog lying over it.
 */
#include "browser/recent_file_rename_dialog.h"

#include "forms/popup_layer.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

#include <memory>

// The rename dialog over a window, driven by keys and clicks.
class TestRecentFileRenameDialog : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    // Two layers: the outer optional is empty until the callback has run, the inner one is what
    // the callback received. After Cancel the outer one holds a value, and that value is nullopt.
    std::optional<std::optional<QString>> _result;
    RecentFileRenameDialog *_dialog = nullptr;

    void open(const QString &title)
    {
        // Emptied before the dialog shows, so that an answer from an earlier open() cannot pass
        // for this one.
        _result.reset();
        RecentFileRenameDialog::show(_window.get(), title,
                                     [this](const std::optional<QString> &newTitle) { _result = newTitle; });
        _dialog = _window->findChild<RecentFileRenameDialog *>();
        QVERIFY(_dialog);
        finishFades(*_window);
    }

    // The field's own clear button, or null while it is hidden.
    QToolButton *clearButton() const
    {
        // QLineEdit builds its clear button as a QToolButton child and hides it while the text is
        // empty, so visibility tells the state, not existence. The button fades, hence callers
        // poll with QTRY_VERIFY.
        for (QToolButton *button : _dialog->field()->findChildren<QToolButton *>()) {
            if (button->isVisible())
                return button;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = std::make_unique<QWidget>();
        _window->resize(900, 600);
        _window->show();
        QVERIFY(QTest::qWaitForWindowExposed(_window.get()));
        // Keyboard focus needs an active window; without this the hasFocus() check could fail.
        QApplication::setActiveWindow(_window.get());
    }

    void cleanup() { _window.reset(); }

    // The old title is selected, so that a new one typed at once replaces it.
    void opensWithTheTitleSelected()
    {
        open("Shelf label");
        QCOMPARE(_dialog->width(), RecentFileRenameDialog::cardWidth);
        QCOMPARE(_dialog->field()->text(), QStringLiteral("Shelf label"));
        QVERIFY(_dialog->field()->hasFocus());
        QCOMPARE(_dialog->field()->selectedText(), QStringLiteral("Shelf label"));
        // "Shelf label" has 11 characters, so the cursor stands behind the last one.
        QCOMPARE(_dialog->field()->cursorPosition(), 11);
        QCOMPARE(_dialog->field()->placeholderText(), QStringLiteral("Enter a new name"));
        QTRY_VERIFY(clearButton());
        screenshot(*_window, "rename_dialog");
    }

    void theClearButtonEmptiesTheFieldAndEnterThenDoesNothing()
    {
        open("Shelf label");
        QTRY_VERIFY(clearButton());
        QTest::mouseClick(clearButton(), Qt::LeftButton);
        QCOMPARE(_dialog->field()->text(), QString());
        QTRY_VERIFY(!clearButton());
        QTest::keyClick(_dialog->field(), Qt::Key_Return);
        // Lets queued events run first, so that an answer delivered late would still be caught by
        // the next check.
        QTest::qWait(0);
        QVERIFY(!_result.has_value());
        QVERIFY(PopupLayer::openLayerOver(_window.get()));
        // "ok" is always enabled; an empty title closes with no result.
        QTest::mouseClick(_dialog->okButton(), Qt::LeftButton);
        QTRY_VERIFY(_result.has_value());
        QCOMPARE(*_result, std::nullopt);
    }

    void answers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("how");
        QTest::addColumn<std::optional<QString>>("result");
        // The spaces around the name go, the one inside it stays: "  New name  " is answered as
        // "New name".
        QTest::newRow("enter, trimmed") << "  New name  "
                                        << "enter" << std::optional<QString>("New name");
        QTest::newRow("ok, trimmed") << " x "
                                     << "ok" << std::optional<QString>("x");
        QTest::newRow("cancel") << "New"
                                << "cancel" << std::optional<QString>();
        QTest::newRow("barrier") << "New"
                                 << "barrier" << std::optional<QString>();
        QTest::newRow("escape") << "New"
                                << "escape" << std::optional<QString>();
    }

    void answers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, how);
        QFETCH(std::optional<QString>, result);
        open("Old");
        // keyClicks() types at the cursor; with "Old" selected, the first key replaces it instead
        // of extending it.
        _dialog->field()->selectAll();
        QTest::keyClicks(_dialog->field(), typed);
        // The "barrier" row falls through to the last branch, which clicks the layer itself near
        // its top left corner, outside the card.
        if (how == QLatin1String("enter"))
            QTest::keyClick(_dialog->field(), Qt::Key_Return);
        else if (how == QLatin1String("ok"))
            QTest::mouseClick(_dialog->okButton(), Qt::LeftButton);
        else if (how == QLatin1String("cancel"))
            QTest::mouseClick(_dialog->cancelButton(), Qt::LeftButton);
        else if (how == QLatin1String("escape"))
            QTest::keyClick(_dialog->field(), Qt::Key_Escape);
        else
            QTest::mouseClick(PopupLayer::openLayerOver(_window.get()), Qt::LeftButton, {}, QPoint(5, 5));
        // The outer optional must hold a value before it is dereferenced below.
        QTRY_VERIFY(_result.has_value());
        QCOMPARE(*_result, result);
    }
};

QEMBRA_TEST_MAIN(TestRecentFileRenameDialog)
#include "test_recent_file_rename_dialog.moc"
