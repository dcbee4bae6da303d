#include "helper_panel.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "editor/label_bottom_bar.h"
#include "forms/image_label_settings_form.h"
#include "forms/label_form_field_group.h"
#include "forms/label_toggle_button.h"
#include "forms/pivot_slider.h"
#include "forms/shape_label_settings_form.h"
#include "forms/shape_stepper_field.h"
#include "forms/sticker_label_settings_form.h"
#include "forms/table_label_settings_form.h"
#include "model/label_table_data.h"

#include <QLineEdit>
#include <QPointer>
#include <QtTest>

namespace {

// Types over the whole text of a field and leaves it for the page's bottom bar.
void typeOver(QLineEdit *input, const char *text, QWidget *elsewhere)
{
    input->setFocus(Qt::MouseFocusReason);
    input->selectAll();
    QTest::keyClicks(input, QString::fromLatin1(text));
    elsewhere->setFocus(Qt::TabFocusReason);
}

QByteArray labelWith(const char *elements, const char *fit = "1.0")
{
    return QByteArray(R"({"width":60.0,"height":40.0,"_editorFitScale":)") + fit + R"(,"_editorFitScaleW":)" + fit +
           R"(,"_editorFitScaleH":)" + fit + R"(,"elements":[)" + elements + "]}";
}

const char *threeShapes =
    R"({"id":"l","type":"shape","shapeType":"line","strokeWidth":3.0,"x":10.0,"y":10.0,"width":80.0,"height":10.0},
       {"id":"q","type":"shape","locked":true,"x":10.0,"y":40.0,"width":80.0,"height":40.0},
       {"id":"c","type":"shape","shapeType":"circle","strokeWidth":1.5,"x":10.0,"y":90.0,"width":40.0,"height":40.0})";

const char *mergedTable =
    R"({"id":"tb","type":"table","tableRows":2,"tableCols":2,"tableCellHeight":30.0,"x":10.0,"y":10.0,
        "width":120.0,"height":60.0,"tableCellContents":[["ab",""],["c","d"]],
        "tableCellRowSpan":[[1,1],[1,1]],"tableCellColSpan":[[2,0],[1,1]]})";

Json decode(const QByteArray &text)
{
    return decodeLabelJson(text.toStdString());
}

} // namespace

// The shape, image, sticker and table forms in the properties panel of a page, used as a user would.
class TestLabelPanelShapeTableForms : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    // One step of the stroke width reaches every unlocked selected shape; the shapes keep their own widths
    // until then, and the form shows the smallest.
    void theShapeFormChangesEveryUnlockedSelectedShape()
    {
        PanelPage page(decode(labelWith(threeShapes)));
        page.select({"l", "q", "c"});
        auto *form = page.form<ShapeLabelSettingsForm>();
        QVERIFY(form);
        QCOMPARE(page.panel().formKey(), QStringLiteral("l-line-null-null-1.5-null-80.0-null-l-q-c"));
        QCOMPARE(page.storedElement(0)["strokeWidth"].get<double>(), 3.0);
        ShapeStepperField *stroke = form->field(ShapeLabelSettingsForm::strokeWidth);
        QVERIFY(stroke);
        // Millimetres, stored as canvas pixels at 15 a millimetre (fit 1).
        typeOver(stroke->input()->input(), "0.4", &page.page->bottomBar());
        QCOMPARE(page.storedElement(0)["strokeWidth"], Json(6.0));
        QVERIFY(!page.storedElement(1).contains("strokeWidth"));
        QCOMPARE(page.storedElement(2)["strokeWidth"], Json(6.0));
        // Laid out as the window's event loop lays it out.
        QCoreApplication::processEvents();
        const QImage picture = page.panel().parentWidget()->grab().toImage();
        picture.save(QStringLiteral("panel_shapes.png"));
        QCOMPARE(picture.width(), QBLabelPage::panelWidth);
        QCOMPARE(picture.pixel(picture.width() - 2, picture.height() - 2), qRgb(255, 255, 255));
        // The width is keyed: the form was built afresh and shows the smallest width again, the locked
        // rectangle's 2 px.
        QVERIFY(page.form<ShapeLabelSettingsForm>() != form);
        ShapeStepperField *shown = page.form<ShapeLabelSettingsForm>()->field(ShapeLabelSettingsForm::strokeWidth);
        QCOMPARE(shown->input()->text(), QStringLiteral("0.13"));
        const QRect field(shown->mapTo(page.panel().parentWidget(), QPoint(0, 0)), shown->size());
        int dark = 0;
        for (int y = field.top(); y <= field.bottom(); ++y)
            for (int x = field.left(); x <= field.right(); ++x)
                dark += qGray(picture.pixel(x, y)) < 96;
        QVERIFY(dark > 5);
    }

    // Millimetres of the line at the label's fit, plus its 16 px of end caps.
    void aLineLengthIsMillimetresAtTheFit_data()
    {
        QTest::addColumn<QString>("fit");
        QTest::addColumn<QString>("length");
        QTest::addColumn<double>("width");
        QTest::newRow("10 mm at fit 1") << "1.0" << "10" << 166.0;
        QTest::newRow("10 mm at fit 0.5") << "0.5" << "10" << 91.0;
    }

    void aLineLengthIsMillimetresAtTheFit()
    {
        QFETCH(QString, fit);
        QFETCH(QString, length);
        QFETCH(double, width);
        PanelPage page(decode(labelWith(R"({"id":"l","type":"shape","shapeType":"line","x":10.0,"y":10.0,
            "width":80.0,"height":10.0})",
                                        fit.toLatin1().constData())));
        page.select({"l"});
        auto *form = page.form<ShapeLabelSettingsForm>();
        QVERIFY(form && form->field(ShapeLabelSettingsForm::length));
        typeOver(form->field(ShapeLabelSettingsForm::length)->input()->input(), length.toLatin1().constData(),
                 &page.page->bottomBar());
        QCOMPARE(page.storedElement(0)["width"].get<double>(), width);
    }

    void theStickerFormStoresWholePercent()
    {
        PanelPage page(decode(labelWith(R"({"id":"s","type":"image","isSticker":true,"opacity":100,
            "x":10.0,"y":10.0,"width":40.0,"height":40.0})")));
        page.select({"s"});
        auto *form = page.form<StickerLabelSettingsForm>();
        QVERIFY(form);
        typeOver(form->appearanceRow()->opacityInput()->input(), "40", &page.page->bottomBar());
        QCOMPARE(page.storedElement(0)["opacity"], Json(40));
        QCOMPARE(page.panel().form(), form);
    }

    // A slider's release stores all three values in one step.
    void anImageSliderCommitsItsThreeValuesOnce()
    {
        PanelPage page(decode(labelWith(R"({"id":"i","type":"image","imageContrast":0.3,
            "x":10.0,"y":10.0,"width":40.0,"height":40.0})")));
        page.select({"i"});
        auto *form = page.form<ImageLabelSettingsForm>();
        QVERIFY(form);
        _PivotSlider *slider = form->slider(ImageLabelSettingsForm::brightness);
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() * 3 / 4, _PivotSlider::controlHeight / 2));
        const Json element = page.storedElement(0);
        QVERIFY(element["imageBrightness"].get<double>() > 0.6);
        QCOMPARE(element["imageContrast"], Json(0.3));
        QCOMPARE(element["imageSaturation"], Json(0.5));
        QCOMPARE(page.steps(), 2);
        QCOMPARE(page.panel().form(), form);
    }

    // The table form is built afresh whenever its cells' selection changes, a merge included, which replaces
    // the form from inside its own report.
    void theTableFormFollowsItsCellSelection()
    {
        PanelPage page(decode(labelWith(mergedTable)));
        page.select({"tb"});
        QCOMPARE(page.panel().formKey(), QStringLiteral("table-tb-none"));
        QPointer<QWidget> whole = page.panel().form();
        // Bold with no cell selected: the table itself.
        QTest::mouseClick(page.form<TableLabelSettingsForm>()->styleRow()->button(LabelStyleRow::bold),
                          Qt::LeftButton);
        QCOMPARE(page.storedElement(0)["fontWeight"], Json(true));
        QCOMPARE(page.panel().form(), whole.data());
        // Two cells of the merged region and one more, as the canvas selects them: every cell counts by its anchor.
        Json label = page.stored();
        label["elements"][0]["tableCellSelection"] = Json::parse("[[0,0],[0,1],[1,0]]");
        page.state()._commitLabelData(label);
        QCOMPARE(page.panel().formKey(), QStringLiteral("table-tb-0_0+0_0+1_0"));
        QVERIFY(page.panel().form() != whole.data());
        auto *form = page.form<TableLabelSettingsForm>();
        QTest::mouseClick(form->styleRow()->button(LabelStyleRow::italic), Qt::LeftButton);
        const Json styled = page.storedElement(0);
        QCOMPARE((*tableReadCellTextStyleOverride(styled, 0, 0))["fontStyle"], Json(true));
        QCOMPARE((*tableReadCellTextStyleOverride(styled, 1, 0))["fontStyle"], Json(true));
        QVERIFY(!tableReadCellTextStyleOverride(styled, 0, 1) ||
                !tableReadCellTextStyleOverride(styled, 0, 1)->contains("fontStyle"));
        // Merging replaces the form that reported it, once the report has returned.
        QPointer<QWidget> merging = page.panel().form();
        QVERIFY(page.form<TableLabelSettingsForm>()->mergeButton()->isEnabled());
        QTest::mouseClick(page.form<TableLabelSettingsForm>()->mergeButton(), Qt::LeftButton);
        QCOMPARE(page.panel().formKey(), QStringLiteral("table-tb-0_0"));
        QVERIFY(merging);
        deleteReplacedForms();
        QVERIFY(!merging);
        QCOMPARE(page.storedElement(0)["tableCellContents"][0][0].dump(), std::string(R"("ab\ncd")"));
        // Three rows at a cell height of 30 px: 90 px high.
        typeOver(page.form<TableLabelSettingsForm>()->numberField(TableLabelSettingsForm::rows)->input(), "3",
                 &page.page->bottomBar());
        QCOMPARE(page.storedElement(0)["tableRows"], Json(3));
        QCOMPARE(page.storedElement(0)["height"].get<double>(), 90.0);
    }
};

QEMBRA_TEST_MAIN(TestLabelPanelShapeTableForms)
#include "test_label_panel_shape_table_forms.moc"
