/*
 * Tests the path from the home page's button through the new label dialog to a new tab holding the
 * label's settings as JSON. The form reports its values to the dialog, confirming turns them into
 * a tab, and closing discards them. Other tests call newLabelResult() and fitNewLabelPreview()
 * directly, to pin down the limits of the values and the geometry of the preview. The last ones
 * read pixels from the window or the preview to see that things are really drawn.
 */
#include "support/main_window.h"
#include "support/screen_pixels.h"
#include "support/test_main.h"

#include "helper_home.h"

#include "app/qb_desktop_home_page.h"
#include "forms/form_number_input.h"
#include "forms/label_settings_form.h"
#include "forms/popup_layer.h"
#include "home/home_page.h"
#include "home/new_dialog_label.h"
#include "home/new_label_preview.h"
#include "model/home_provider.h"
#include "platform/timer_scheduler.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QtTest>

// The window and tabCount() are inherited. The expected counts assume that a test starts with one
// tab.
class TestNewLabelDialog : public HomeWindowTestCase {
    Q_OBJECT
private:
    // Returns null if the click opened nothing, so the callers verify the result before they use
    // it.
    NewLabelDialog *openFromHome()
    {
        QTest::mouseClick(homePageOf(*_window)->newLabelButton(), Qt::LeftButton);
        return _window->findChild<NewLabelDialog *>();
    }

    // Returns a copy, which stays valid when the list of tabs changes. A page must be selected, as
    // the result is dereferenced unchecked.
    static PageItemModel selectedTab() { return *homePageViewModelProvider().read()->getSelectPage(); }

private Q_SLOTS:
    void untouchedConfirmOpensTheDefaultLabel()
    {
        // Declared before the scope that installs it, so it is destroyed after it.
        FakeTimerScheduler timers;
        ScopedProgramTimers installed(timers);
        NewLabelDialog *dialog = openFromHome();
        QVERIFY(dialog);
        // The form reports its own starting values right after its first frame.
        timers.advance(0);
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(tabCount(), 2);
        const PageItemModel tab = selectedTab();
        QCOMPARE(tab.pageType, HomePageType::label);
        // A label without a name gets a title made of digits.
        QVERIFY(QRegularExpression("^[0-9]+$").match(tab.title).hasMatch());
        // Compared as text, so the key order and the decimals in 40.0 count. The columnSpacing of
        // 1 comes from the form's first report; without any report the result would hold 2, as the
        // row "nothing reported yet" below shows.
        QCOMPARE(QString::fromStdString(encodeLabelJson(*tab.data)),
                 QStringLiteral(R"({"name":"","width":40.0,"height":30.0,"paper":"gap","sizePreset":"40x30mm",)"
                                R"("columns":1,"columnSpacing":1,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff",)"
                                R"("bgAlpha":1.0,"bgImagePath":null,"shape":0})"));
    }

    void aNamedLabelIsTitledByItsName()
    {
        NewLabelDialog *dialog = openFromHome();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->form()->nameInput(), Qt::LeftButton);
        QTest::keyClicks(dialog->form()->nameInput(), "Shelf");
        // The typed name reaches the dialog's settings through the form's report, so the test
        // waits for it before confirming.
        QTRY_COMPARE(QString::fromStdString(dialog->settings().value("name", "")), QStringLiteral("Shelf"));
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        QTRY_COMPARE(tabCount(), 2);
        QCOMPARE(selectedTab().title, QStringLiteral("Shelf"));
        QCOMPARE((*selectedTab().data)["name"], Json("Shelf"));
    }

    void closingAddsNoTab()
    {
        NewLabelDialog *dialog = openFromHome();
        QVERIFY(dialog);
        QTest::keyClicks(dialog->form()->nameInput(), "Typed");
        QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
        QTRY_VERIFY(!_window->findChild<NewLabelDialog *>());
        // A click on the barrier beside the card closes it as well.
        QVERIFY(openFromHome());
        // The popup layer is the barrier itself; its point (10, 10) lies in the corner, outside
        // the card.
        PopupLayer *layer = PopupLayer::openLayerOver(_window.get());
        QVERIFY(layer);
        QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(10, 10));
        QTRY_VERIFY(!_window->findChild<NewLabelDialog *>());
        // Lets queued events run, so that a tab added late would still be counted.
        QTest::qWait(0);
        QCOMPARE(tabCount(), 1);
    }

    void resultIsClampedAndKeepsOnlyItsKeys_data()
    {
        QTest::addColumn<QByteArray>("reported");
        QTest::addColumn<QByteArray>("expected");
        // Each value is raised to its lower limit: width 2 and height -5 become 10.0, columns 0
        // becomes 1 and columnSpacing -3 becomes 0. Keys that were not reported get their
        // defaults.
        QTest::newRow("too small")
            << QByteArray(R"({"width":2,"height":-5,"columns":0,"columnSpacing":-3})")
            << QByteArray(
                   R"({"name":"","width":10.0,"height":10.0,"paper":"gap","sizePreset":"40x30mm","columns":1,"columnSpacing":0,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,"bgImagePath":null,"shape":0})");
        // Sizes stop at 999.0, and 12.7 columns and a spacing of 11.9 both end as the whole number
        // 10. The keys elements and panX are dropped, while the shape and the image path pass
        // through.
        QTest::newRow("too large")
            << QByteArray(
                   R"({"width":5000.5,"height":1000,"columns":12.7,"columnSpacing":11.9,"elements":[],"panX":3,"shape":2,"bgImagePath":"/tmp/a.png"})")
            << QByteArray(
                   R"({"name":"","width":999.0,"height":999.0,"paper":"gap","sizePreset":"40x30mm","columns":10,"columnSpacing":10,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,"bgImagePath":"/tmp/a.png","shape":2})");
        QTest::newRow("nothing reported yet")
            << QByteArray("{}")
            << QByteArray(
                   R"({"name":"","width":40.0,"height":30.0,"paper":"gap","sizePreset":"40x30mm","columns":1,"columnSpacing":2,"hOffset":0.0,"vOffset":0.0,"bgColor":"ffffff","bgAlpha":1.0,"bgImagePath":null,"shape":0})");
    }

    void resultIsClampedAndKeepsOnlyItsKeys()
    {
        QFETCH(QByteArray, reported);
        QFETCH(QByteArray, expected);
        QCOMPARE(QByteArray::fromStdString(encodeLabelJson(newLabelResult(decodeLabelJson(reported.toStdString())))),
                 expected);
    }

    // One scale serves both directions, within 260 by 280 pixels. "Flat" would be 260 × 10 / 999 =
    // 2.6 high and is raised to 8; "tall" is 280 × 10 / 999 = 2.8 wide and is not raised.
    void previewFitsTheStrip_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("gap");
        QTest::addColumn<double>("radius");
        QTest::newRow("flat") << QByteArray(R"({"width":999,"height":10})") << 260.0 << 8.0 << 0.0 << 0.0;
        QTest::newRow("tall") << QByteArray(R"({"width":10,"height":999})") << 2.8 << 280.0 << 0.0 << 0.0;
        // Ten columns of the default 40 mm and nine gaps of 10 mm make 490 mm. At 260 / 490 = 0.53
        // pixels per mm a column is 21.2 wide and a gap 5.3.
        QTest::newRow("ten spaced 10") << QByteArray(R"({"columns":10,"columnSpacing":10})") << 21.2 << 15.9 << 5.3
                                       << 0.0;
        // True to scale, the gap would be about 0.64 pixels. The expected figures fit a gap raised
        // to 3, which makes the row 281.3 wide, and everything then shrunk by 260 / 281.3: columns
        // from 25.4 to 23.5, gaps to 2.8.
        QTest::newRow("ten spaced 1") << QByteArray(R"({"columns":10,"columnSpacing":1})") << 23.5 << 17.6 << 2.8
                                      << 0.0;
        QTest::newRow("two spaced 2") << QByteArray(R"({"columns":2,"columnSpacing":2})") << 126.8 << 95.1 << 6.3
                                      << 0.0;
        QTest::newRow("rounded") << QByteArray(R"({"shape":1})") << 260.0 << 195.0 << 0.0 << 8.0;
        // The radius of 8 would be too much for a box 8 high; 1.6 is a fifth of that height. The
        // capsule below takes half its height, 195 / 2 = 97.5.
        QTest::newRow("rounded flat") << QByteArray(R"({"width":999,"height":10,"shape":1})") << 260.0 << 8.0 << 0.0
                                      << 1.6;
        QTest::newRow("capsule") << QByteArray(R"({"shape":2})") << 260.0 << 195.0 << 0.0 << 97.5;
    }

    void previewFitsTheStrip()
    {
        QFETCH(QByteArray, settings);
        QFETCH(double, width);
        QFETCH(double, height);
        QFETCH(double, gap);
        QFETCH(double, radius);
        const NewLabelPreviewFit fit = fitNewLabelPreview(decodeLabelJson(settings.toStdString()));
        QVERIFY2(qAbs(fit.columnWidth - width) <= 0.1, qPrintable(QString::number(fit.columnWidth)));
        QVERIFY2(qAbs(fit.columnHeight - height) <= 0.1, qPrintable(QString::number(fit.columnHeight)));
        // A single column has no gap, so the 0.0 in those rows is not compared.
        if (fit.columns >= 2)
            QVERIFY2(qAbs(fit.gap - gap) <= 0.1, qPrintable(QString::number(fit.gap)));
        QVERIFY2(qAbs(fit.cornerRadius - radius) <= 0.1, qPrintable(QString::number(fit.cornerRadius)));
    }

    void aColourThatIsNotHexDrawsWhite()
    {
        NewLabelPreview preview;
        // The widget is never shown, so it needs a size before grab() can draw it. The point read
        // below lies near the middle, inside the label.
        preview.resize(332, 392);
        preview.setSettings(decodeLabelJson(R"({"bgColor":"zzzzzz","bgAlpha":1.0})"));
        const QImage picture = preview.grab().toImage();
        QVERIFY(closeTo(picture.pixel(166, 200), Qt::white, 0));
        // The colour may also begin with a number sign, written here as \x23. The literal is split
        // after it because a hex escape takes in every hex digit that follows, and the ff would
        // become part of it.
        preview.setSettings(decodeLabelJson("{\"bgColor\":\"\x23"
                                            "ff0000\",\"bgAlpha\":1.0}"));
        QVERIFY(closeTo(preview.grab().toImage().pixel(166, 200), Qt::red, 0));
    }

    void theFormIsOnTheScreen()
    {
        NewLabelDialog *dialog = openFromHome();
        QVERIFY(dialog);
        PopupLayer *layer = PopupLayer::openLayerOver(_window.get());
        QVERIFY(layer);
        // During the fade the card is still partly transparent and its white would not be pure.
        QTRY_VERIFY(!layer->isFading());
        const QImage shot = shownOnScreen(*_window, QStringLiteral("new_label_dialog_on_screen"));
        // The form half stands on the dialog's white card, not on the dimmed page behind it; its name field
        // is drawn with its text.
        const QRect form = areaInWindow(*dialog->form());
        QVERIFY2(pixelsNear(shot, form, Qt::white, 24) > form.width() * form.height() / 2,
                 qPrintable(QString::number(pixelsNear(shot, form, Qt::white, 24))));
        const QRect name = areaInWindow(*dialog->form()->nameInput());
        // The field must be mostly light yet hold some dark pixels. The wide tolerance of 150 also
        // takes in grey and smoothed strokes.
        QVERIFY(pixelsNear(shot, name, Qt::white, 24) > name.width() * name.height() / 3);
        QVERIFY(pixelsNear(shot, name, Qt::black, 150) > 10);
    }

    void twoColumnsWithTheirMarks()
    {
        NewLabelDialog *dialog = openFromHome();
        QVERIFY(dialog);
        QTest::mouseClick(dialog->form()->columnsInput()->upArrow(), Qt::LeftButton);
        // With 1 mm between them, two columns take 81 mm, so the scale is 260 / 81 = 3.21 pixels
        // per mm and a box measures 128.4 by 96.3.
        QTRY_COMPARE(dialog->preview()->fit().columns, 2);
        finishFades(*_window);
        const QImage shot = screenshot(*_window, "new_label_two_columns");
        QCOMPARE(shot.size(), QSize(1280, 800) * _window->devicePixelRatio());
        // The strip: two boxes with the accent border, centred in the preview.
        // The form's spacing of 1 mm: two boxes of about 128.4 × 96.3 pixels.
        QVERIFY(qAbs(dialog->preview()->fit().columnWidth - 128.4) < 0.1);
        // The preview is grabbed by itself, so accent-coloured parts elsewhere in the dialog are
        // not counted.
        const QImage preview = dialog->preview()->grab().toImage();
        int accentPixels = 0;
        for (int y = 0; y < preview.height(); ++y)
            for (int x = 0; x < preview.width(); ++x)
                accentPixels += closeTo(preview.pixel(x, y), QColor(0xFF0670E8), 40);
        // Two boxes have an outline of about 2 × 449 = 899 pixels; the lower limit leaves room for
        // edge pixels blended beyond the tolerance.
        QVERIFY2(accentPixels > 300, qPrintable(QString::number(accentPixels)));
        // The dimmed barrier outside the card.
        QVERIFY(qGray(shot.pixel(5, shot.height() - 5)) < 200);
    }
};

QEMBRA_TEST_MAIN(TestNewLabelDialog)
#include "test_new_label_dialog.moc"
