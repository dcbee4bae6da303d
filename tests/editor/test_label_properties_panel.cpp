#include "helper_panel.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/fade_dropdown.h"
#include "forms/label_settings_form.h"
#include "forms/label_toggle_button.h"
#include "forms/serial_number_label_settings_form.h"
#include "forms/text_label_settings_form.h"
#include "forms/time_label_settings_form.h"

#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QtTest>

namespace {

const char *threeKinds = R"({"width":60.0,"height":40.0,"elements":[
    {"id":"t","type":"text","content":"ab","x":10.0,"y":10.0,"width":80.0,"height":24.0},
    {"id":"tm","type":"time","dateFormat":"YYYY-MM-DD","x":10.0,"y":60.0,"width":100.0,"height":24.0},
    {"id":"sn","type":"serial_number","prefixCode":"A","content":"A01\nA02","x":10.0,"y":100.0,"width":100.0,
     "height":40.0}]})";

// The panel as drawn, saved beside the tests for people to look at.
QImage grabPanel(QWidget *panel, const QString &name)
{
    const QImage picture = panel->grab().toImage();
    picture.save(QDir(qEnvironmentVariable("QEMBRA_SCREENSHOT_DIR", QDir::currentPath())).filePath(name));
    return picture;
}

int darkPixels(const QImage &picture, const QRect &box)
{
    int dark = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            dark += qGray(picture.pixel(x, y)) < 96;
    return dark;
}

} // namespace

// When the properties panel keeps a form and when it builds it afresh, and where a form's report lands.
class TestLabelPropertiesPanel : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void typingKeepsTheTextFormWithItsFocusAndCursor()
    {
        PanelPage page(decodeLabelJson(threeKinds));
        page.select({"t"});
        auto *form = page.form<TextLabelSettingsForm>();
        QVERIFY(form);
        QPlainTextEdit *field = form->contentField();
        QTest::mouseClick(field->viewport(), Qt::LeftButton);
        QTest::keyClick(field, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(field, QStringLiteral("cd"));
        QCOMPARE(page.storedElement(0)["content"], Json("abcd"));
        QCOMPARE(page.panel().form(), form);
        QVERIFY(field->hasFocus());
        QCOMPARE(field->textCursor().position(), 4);
        // A change by another road (the arrow nudge) reaches the kept form's element; the next report patches
        // the element as stored then.
        QVERIFY(page.commands()._tryNudgeSelectionMm(1.0, 0.0));
        const double x = page.storedElement(0)["x"].get<double>();
        QVERIFY(x > 10.0);
        QTest::keyClicks(field, QStringLiteral("e"));
        QCOMPARE(page.panel().form(), form);
        QCOMPARE(page.storedElement(0)["content"], Json("abcde"));
        QCOMPARE(page.storedElement(0)["x"].get<double>(), x);

        // Laid out as the window's event loop lays it out.
        QCoreApplication::processEvents();
        const QImage picture = grabPanel(page.panel().parentWidget(), QStringLiteral("panel_text.png"));
        QCOMPARE(picture.width(), QBLabelPage::panelWidth);
        // White ground, and the typed content drawn dark inside the content field.
        QCOMPARE(picture.pixel(picture.width() - 2, picture.height() - 2), qRgb(255, 255, 255));
        const QRect content(field->mapTo(page.panel().parentWidget(), QPoint(0, 0)), field->size());
        QVERIFY(darkPixels(picture, content) > 20);
    }

    // The report that changes the key replaces its own form; the old one goes once the report has returned.
    void keyedChangesBuildTheFormAfresh_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("afresh");
        QTest::newRow("text alignment") << "t" << "centre" << true;
        QTest::newRow("text bold") << "t" << "bold" << true;
        QTest::newRow("time format") << "tm" << "format" << true;
        QTest::newRow("time shift") << "tm" << "shift" << true;
        QTest::newRow("time bold") << "tm" << "bold" << true;
        QTest::newRow("serial bold") << "sn" << "bold" << false;
        QTest::newRow("serial prefix") << "sn" << "prefix" << false;
    }

    void keyedChangesBuildTheFormAfresh()
    {
        QFETCH(QString, id);
        QFETCH(QString, action);
        QFETCH(bool, afresh);
        PanelPage page(decodeLabelJson(threeKinds));
        page.select({id});
        QPointer<QWidget> form = page.panel().form();
        const QString key = page.panel().formKey();
        LabelTextRows *rows = form->findChild<LabelTextRows *>();
        if (action == QLatin1String("centre"))
            QTest::mouseClick(rows->alignRow()->button(1), Qt::LeftButton);
        else if (action == QLatin1String("bold"))
            QTest::mouseClick(rows->styleRow()->button(LabelStyleRow::bold), Qt::LeftButton);
        else if (action == QLatin1String("format"))
            pickFromDropdown(static_cast<TimeLabelSettingsForm *>(form.data())->formatDropdown(),
                             QStringLiteral("HH:MM"));
        else if (action == QLatin1String("shift"))
            QTest::mouseClick(
                static_cast<TimeLabelSettingsForm *>(form.data())->shiftInput(TimeLabelSettingsForm::day)->upArrow(),
                Qt::LeftButton);
        else if (action == QLatin1String("prefix"))
            QTest::keyClicks(static_cast<SerialNumberLabelSettingsForm *>(form.data())->field(
                                 SerialNumberLabelSettingsForm::prefix),
                             QStringLiteral("B"));
        QCOMPARE(page.panel().formKey() != key, afresh);
        QCOMPARE(page.panel().form() != form.data(), afresh);
        // A dropdown's pick returns to the event loop, which has deleted the replaced form by then.
        QVERIFY(form || action == QLatin1String("format"));
        deleteReplacedForms();
        QCOMPARE(form.isNull(), afresh);
        QVERIFY(page.panel().form()->isVisible());
        QCOMPARE(page.steps(), 2);
    }

    void theLabelSettingsFormCommitsWholeLabels()
    {
        PanelPage page(decodeLabelJson(threeKinds));
        page.select({"t", "tm"});
        LabelSettingsForm *form = page.panel().labelSettingsForm();
        QVERIFY(form);
        QCOMPARE(page.panel().formKey(), page.pageId);
        QLineEdit *width = form->widthInput()->input();
        width->setFocus(Qt::MouseFocusReason);
        width->selectAll();
        QTest::keyClicks(width, QStringLiteral("70"));
        QTest::keyClick(width, Qt::Key_Return);
        QCOMPARE(page.stored()["width"].get<double>(), 70.0);
        QVERIFY(page.steps() >= 2);
        // Kept across the store: it is keyed by the page.
        QCOMPARE(page.panel().labelSettingsForm(), form);
    }
};

QEMBRA_TEST_MAIN(TestLabelPropertiesPanel)
#include "test_label_properties_panel.moc"
