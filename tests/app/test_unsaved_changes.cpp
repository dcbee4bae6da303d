#include "support/loopback_services.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "app/top_bar.h"
#include "app/top_bar_item.h"
#include "app/window_buttons.h"
#include "editor/qb_label_page.h"
#include "forms/popup_layer.h"
#include "model/home_provider.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QtTest>

namespace {

const QByteArray shelfLabel = R"({"width":40.0,"height":30.0,"elements":[
    {"id":"s","type":"shape","shapeType":"rect","x":60.0,"y":60.0,"width":120.0,"height":80.0}]})";

Json readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? decodeLabelJson(file.readAll().toStdString()) : Json();
}

double shapeXOnDisk(const QString &path)
{
    return readFile(path)["elements"][0]["x"].get<double>();
}

} // namespace

// Closing a tab or the window asks about labels with unsaved changes: "Save", "Don't save" or "Cancel", used
// with the mouse as a user would, against a loopback label service.
class TestUnsavedChanges : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<LoopbackServices> _services;
    std::unique_ptr<QBDesktopHomePage> _window;
    QString _folder;

    QWindow *native() const { return _window->windowHandle(); }

    QString openLabelFile(const QString &name)
    {
        const QString path = writeLabelFile(_folder, name, shelfLabel);
        // No path when the file did not open: what the test then asks of it fails.
        return openLabelFiles(*_window, {path}) ? path : QString();
    }

    // Moves every element of the selected label half a millimetre right, with the keys.
    void editWithKeys()
    {
        const QString id = homePageViewModelProvider().read()->getSelectPage()->id;
        QTest::keyClick(native(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(native(), Qt::Key_Right);
        QTRY_COMPARE((*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]["x"], Json(67.5));
        QCOMPARE(homePageViewModelProvider().read()->getSelectPage()->id, id);
    }

    void clickChipClose(const QString &title)
    {
        for (TopBarItem *chip : _window->topBar()->chips()) {
            if (chip->title() == title) {
                QTest::mouseClick(chip, Qt::LeftButton, {}, chip->layoutFor(chip->width()).closeBox.center().toPoint());
                return;
            }
        }
        QFAIL("no chip of that title");
    }

    // The question shown, once the dialog is there; empty when none is.
    static QString selectedTitle() { return homePageViewModelProvider().read()->getSelectPage()->title; }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _services = std::make_unique<LoopbackServices>();
        _services->answerSavesAsNewCloudLabels();
        _folder = _services->appData.filePath(QStringLiteral("labels"));
        QVERIFY(QDir().mkpath(_folder));
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        _services.reset();
    }

    void aChangedTabIsAskedAboutBeforeItCloses()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();

        // Cancel keeps the tab with its change.
        clickChipClose(QStringLiteral("Shelf"));
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “Shelf” before closing?"));
        QVERIFY(answerDialog(*_window, "unsavedChangesCancel"));
        QCOMPARE(tabCount(), 2);
        QCOMPARE((*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][0]["x"], Json(67.5));

        // Don't save closes it and leaves the file as it was.
        clickChipClose(QStringLiteral("Shelf"));
        QVERIFY(answerDialog(*_window, "unsavedChangesDiscard"));
        QTRY_COMPARE(tabCount(), 1);
        QCOMPARE(shapeXOnDisk(path), 60.0);
    }

    void saveWritesTheFileThenCloses()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();
        clickChipClose(QStringLiteral("Shelf"));
        QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
        QTRY_COMPARE(tabCount(), 1);
        QCOMPARE(shapeXOnDisk(path), 67.5);
        QTRY_COMPARE(shownToast(_window.get()), QStringLiteral("Saved"));
    }

    void aSaveThatFailsKeepsTheTab()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();
        // The file's folder turns into a file: nothing can be written there.
        QVERIFY(QDir(_folder).removeRecursively());
        QFile blocker(_folder);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        clickChipClose(QStringLiteral("Shelf"));
        QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
        QTRY_VERIFY(shownToast(_window.get()).startsWith(QStringLiteral("Saved to the cloud, but")));
        QCOMPARE(tabCount(), 2);
        QVERIFY(!QFile::exists(path));
    }

    void anUnchangedTabClosesAtOnce()
    {
        openLabelFile(QStringLiteral("Shelf.qbl"));
        QCOMPARE(tabCount(), 2);
        clickChipClose(QStringLiteral("Shelf"));
        QCOMPARE(tabCount(), 1);
        QVERIFY(!PopupLayer::openLayerOver(_window.get()));
    }

    // The box's keys: Escape cancels it and nothing else (the element stays selected); Enter presses "Save".
    void escapeCancelsAloneAndEnterSaves()
    {
        const QString path = openLabelFile(QStringLiteral("Shelf.qbl"));
        editWithKeys();
        clickChipClose(QStringLiteral("Shelf"));
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        QTest::keyClick(native(), Qt::Key_Escape);
        QTRY_VERIFY(!PopupLayer::openLayerOver(_window.get()));
        QCOMPARE(tabCount(), 2);
        QCOMPARE(selectedLabelPage(*_window)->selectedIdsNotifier().value(), ElementIdSet{QStringLiteral("s")});

        clickChipClose(QStringLiteral("Shelf"));
        QTRY_VERIFY(!askedQuestion(*_window).isEmpty());
        QTest::keyClick(native(), Qt::Key_Return);
        QTRY_COMPARE(tabCount(), 1);
        QCOMPARE(shapeXOnDisk(path), 67.5);
    }

    void closingTheWindowAsksForEachChangedTab()
    {
        const QString first = openLabelFile(QStringLiteral("First.qbl"));
        editWithKeys();
        const QString second = openLabelFile(QStringLiteral("Second.qbl"));
        editWithKeys();
        openLabelFile(QStringLiteral("Untouched.qbl"));
        auto *close = _window->topBar()->windowButtons()->findChild<WindowButton *>(QStringLiteral("closeButton"));
        QVERIFY(close);

        // Cancel keeps the window and every tab.
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “First” before closing?"));
        QCOMPARE(selectedTitle(), QStringLiteral("First"));
        QVERIFY(answerDialog(*_window, "unsavedChangesCancel"));
        QVERIFY(_window->isVisible());
        QCOMPARE(tabCount(), 4);

        // Each changed tab in turn: the first let go, the second saved; then the window closes.
        QTest::mouseClick(close, Qt::LeftButton);
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “First” before closing?"));
        QVERIFY(answerDialog(*_window, "unsavedChangesDiscard"));
        QTRY_COMPARE(askedQuestion(*_window), QStringLiteral("Save the changes to “Second” before closing?"));
        QCOMPARE(selectedTitle(), QStringLiteral("Second"));
        QVERIFY(_window->isVisible());
        QVERIFY(answerDialog(*_window, "unsavedChangesSave"));
        QTRY_VERIFY(!_window->isVisible());
        QCOMPARE(shapeXOnDisk(first), 60.0);
        QCOMPARE(shapeXOnDisk(second), 67.5);
    }
};

QEMBRA_TEST_MAIN(TestUnsavedChanges)
#include "test_unsaved_changes.moc"
