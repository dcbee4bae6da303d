/*
 * Runs the image and shape forms inside a real main window, from the mouse and keyboard down to
 * the stored label. Each test opens a file, clicks an element so that its form appears, changes a
 * value there and then compares the label stored in the tab list with what the canvas draws. The
 * window is made anew before each test and data row. The helpers that reach the page, canvas or
 * form need a label tab to be open, so openFile must succeed first.
 */
#include "support/main_window.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/form_number_input.h"
#include "forms/image_label_settings_form.h"
#include "forms/pivot_slider.h"
#include "forms/shape_label_settings_form.h"
#include "forms/shape_stepper_field.h"
#include "model/home_provider.h"

#include <QApplication>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QtTest>

// The image and shape forms reached as a user reaches them: a label file opened in the main window, an
// element selected with the mouse on the canvas, a value changed in its form in the properties panel.
class TestMediaFormsInWindow : public QObject {
    Q_OBJECT
private:
    QTemporaryDir _folder;
    // Declared after the folder, so it is destroyed before the folder is removed.
    std::unique_ptr<QBDesktopHomePage> _window;

    QBLabelPage &page() const { return *selectedLabelPage(*_window); }
    LabelPreviewWidget &canvas() const { return page().canvas(); }
    QWidget *area() const { return &canvas().canvasArea(); }
    // Reads the label kept by the selected tab, not the canvas's own data, so a test can tell a
    // change that is only shown from one that is stored. The index must lie within the elements.
    static Json storedElement(int index)
    {
        return (*homePageViewModelProvider().read()->getSelectPage()->data)["elements"][std::size_t(index)];
    }
    QPoint areaPoint(double x, double y) const { return canvasAreaPoint(canvas(), x, y); }
    // Takes a fresh picture of the canvas area on each call, so a polling check sees later
    // repaints. The position is given in label coordinates.
    QColor shownAt(double x, double y) const { return QColor(area()->grab().toImage().pixel(areaPoint(x, y))); }

    bool openFile(const QByteArray &content)
    {
        const QString path = writeLabelFile(_folder.path(), QStringLiteral("Media.qbl"), content);
        return openLabelFiles(*_window, {path}) && selectedLabelPage(*_window) != nullptr;
    }
    void clickOn(double x, double y) const
    {
        QTest::mousePress(area(), Qt::LeftButton, {}, areaPoint(x, y));
        QTest::mouseRelease(area(), Qt::LeftButton, {}, areaPoint(x, y));
    }
    // Null while another kind of form, or none, is shown, which lets a test poll for the form it
    // expects. Tests ask again after a change instead of keeping the pointer, as the panel may
    // have replaced the form.
    template <typename Form>
    Form *shownForm() const
    {
        return qobject_cast<Form *>(page().propertiesPanel().form());
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }
    void init()
    {
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }
    void cleanup() { _window.reset(); }

    // At fit 0.5 a millimetre is 7.5 px: the 91 px line is 10 mm long, and 20 mm make it 166 px wide.
    void aLineLengthTypedInItsFormResizesTheLine()
    {
        // Both widths hold 16 px beyond the length itself: 10 × 7.5 + 16 = 91 and 20 × 7.5 + 16 =
        // 166.
        QVERIFY(openFile(R"({"width":40.0,"height":30.0,"_editorFitScale":0.5,"elements":[
            {"id":"line","type":"shape","shapeType":"line","x":30.0,"y":40.0,"width":91.0,"height":20.0,
             "strokeWidth":2.0}]})"));
        // The middle of the line's box, which spans 30 to 121 across and 40 to 60 down.
        clickOn(75, 50);
        QTRY_VERIFY(shownForm<ShapeLabelSettingsForm>());
        QLineEdit *length =
            shownForm<ShapeLabelSettingsForm>()->field(ShapeLabelSettingsForm::length)->input()->input();
        QCOMPARE(length->text(), QStringLiteral("10"));
        QTest::mouseClick(length, Qt::LeftButton);
        // Without the selection the typed digits would join the 10 already there instead of
        // replacing it.
        length->selectAll();
        QTest::keyClicks(length, QStringLiteral("20"));
        QTest::keyClick(length, Qt::Key_Return);
        // The new length must reach three places: the stored label, the canvas's copy and the
        // form, which shows it in millimetres again.
        QTRY_COMPARE(storedElement(0)["width"].get<double>(), 166.0);
        QTRY_COMPARE(canvas().labelData()["elements"][0]["width"].get<double>(), 166.0);
        QTRY_COMPARE(shownForm<ShapeLabelSettingsForm>()->field(ShapeLabelSettingsForm::length)->input()->text(),
                     QStringLiteral("20"));
    }

    void aBrightnessDragShowsLiveAndStoresOnRelease_data()
    {
        QTest::addColumn<bool>("withIds");
        QTest::newRow("elements with ids") << true;
        // Older or hand-written files: each image is known by its place in the list.
        QTest::newRow("elements without ids") << false;
    }

    // While the brightness slider is held only the selected picture is drawn brighter; the release stores it.
    void aBrightnessDragShowsLiveAndStoresOnRelease()
    {
        QFETCH(bool, withIds);
        // Both images get this same picture, so brightening it by its content or address, rather
        // than by element, would change the second one too.
        const std::string grey = dataAddress(pngOfColour(QSize(40, 40), QColor(100, 100, 100))).toStdString();
        Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"_editorFitScale":1.0,"elements":[
            {"id":"first","type":"image","x":40.0,"y":40.0,"width":150.0,"height":150.0},
            {"id":"second","type":"image","x":300.0,"y":40.0,"width":150.0,"height":150.0}]})");
        for (Json &element : label["elements"]) {
            element["imagePath"] = grey;
            if (!withIds)
                element.erase("id");
        }
        QVERIFY(openFile(QByteArray::fromStdString(encodeLabelJson(label))));
        // Waits until the picture is loaded and drawn. 115 is the middle of the first image (40 +
        // 150 / 2), and 375 below is the middle of the second (300 + 75).
        QTRY_COMPARE(shownAt(115, 115), QColor(100, 100, 100));
        clickOn(115, 115);
        QTRY_VERIFY(shownForm<ImageLabelSettingsForm>());
        _PivotSlider *slider = shownForm<ImageLabelSettingsForm>()->slider(ImageLabelSettingsForm::brightness);
        const int y = slider->height() / 2;
        // The drag starts at the middle of the slider and ends 7 px short of its right edge, which
        // already counts as the full value 1.0.
        QTest::mousePress(slider, Qt::LeftButton, {}, QPoint(slider->width() / 2, y));
        QTest::mouseMove(slider, QPoint(slider->width() * 3 / 4, y));
        QTest::mouseMove(slider, QPoint(slider->width() - 7, y));
        QTRY_VERIFY(shownAt(115, 115).lightness() > 140);
        QCOMPARE(shownAt(375, 115), QColor(100, 100, 100));
        // While the button is down the change is only drawn; the stored element has no brightness
        // yet.
        QVERIFY(!storedElement(0).contains("imageBrightness"));
        QTest::mouseRelease(slider, Qt::LeftButton, {}, QPoint(slider->width() - 7, y));
        QTRY_COMPARE(storedElement(0)["imageBrightness"].get<double>(), 1.0);
        // The release stores the contrast along with the brightness, at 0.5 because its slider was
        // not moved.
        QCOMPARE(storedElement(0)["imageContrast"].get<double>(), 0.5);
        QVERIFY(!storedElement(1).contains("imageBrightness"));
        // Once the live value is cleared the picture is drawn from the stored one, so the checks
        // after this show that the brightness outlasts the drag.
        QTRY_VERIFY(!page().state().imageBcsLiveNotifier().value());
        QVERIFY(shownAt(115, 115).lightness() > 140);
        QCOMPARE(shownAt(375, 115), QColor(100, 100, 100));
    }
};

QEMBRA_TEST_MAIN(TestMediaFormsInWindow)
#include "test_media_forms_in_window.moc"
