/*
 * Checks how the shape settings form turns an element's stored JSON into visible fields and sends
 * user edits back through callbacks. Each test builds a form through form(), drives it with
 * simulated mouse and key events, and compares the "name=value" lines gathered in _reports with
 * the expected ones. A report changes no stored map here: a test that needs the new value to come
 * back passes it in with setElement(). QtTest runs a slot once per row of the slot with the same
 * name plus _data, and init() and cleanup() give every run its own window.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/fade_dropdown.h"
#include "forms/form_number_input.h"
#include "forms/label_toggle_button.h"
#include "forms/popup_card.h"
#include "forms/shape_label_settings_form.h"
#include "forms/shape_stepper_field.h"

#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace {

using Field = ShapeLabelSettingsForm::Field;

// Opens the dropdown and clicks its row at `index` (line style rows show drawings, not texts).
void pickFromDropdown(FadeDropdown *dropdown, int index)
{
    // The list has to be open before its rows can be looked up, so this click comes first.
    QTest::mouseClick(dropdown, Qt::LeftButton);
    const QList<PopupRow *> rows = dropdown->openList()->findChild<PopupCard *>()->findChildren<PopupRow *>();
    // Guards the indexing below. A failed check leaves just this helper, so the calling test runs
    // on with its next statement.
    QVERIFY(index < rows.size());
    QTest::mouseClick(rows[index], Qt::LeftButton);
    // Lets whatever the click has queued run before the caller looks at the reports or opens
    // another dropdown.
    deliverQueuedEvents();
}

} // namespace

// The private slots are the tests; the private helpers above them are not slots, so QtTest does
// not run them as tests.
class TestShapeLabelSettingsForm : public QObject {
    Q_OBJECT
private:
    // Parent of the forms, so resetting it deletes a form that a test has not deleted itself.
    std::unique_ptr<QWidget> _window;
    // Takes the focus when a test leaves a form field. Set anew by init() along with the window.
    QLineEdit *_elsewhere = nullptr;
    // Reports in the order they came in, so a comparison with a list checks the values, their
    // order and their number at once.
    QStringList _reports;

    // Builds a shown form whose six callbacks write to _reports. The count is the number of
    // selected elements and the types are their kinds; with an empty list, the kind is read from
    // the JSON. The default of 15 is the scale at fit 1. The window owns the result, though a test
    // may delete it earlier.
    ShapeLabelSettingsForm *form(const QString &json, int count = 1, const QStringList &types = {},
                                 double pixelsPerMillimetre = 15)
    {
        // The inner lambda keeps the bare pointer after form() has returned. That holds because
        // the names passed in are string literals, which live as long as the program.
        const auto note = [this](const char *what) {
            return [this, what](const QString &text) { _reports.append(QLatin1String(what) + '=' + text); };
        };
        // A number as it reads, "none" when it does not.
        const auto noteNumber = [this](const char *what) {
            // QString::number writes at most six significant digits and drops trailing zeros, so
            // 50.0 becomes "50" in the expected texts.
            return [this, what](std::optional<double> value) {
                _reports.append(QLatin1String(what) + '=' + (value ? QString::number(*value) : QStringLiteral("none")));
            };
        };
        // The callbacks are matched to the members by position, so this order has to follow the
        // declaration of Reports. A swap of two number callbacks would still compile and would
        // show up as a wrong name in the reports.
        ShapeLabelSettingsForm::Reports reports{noteNumber("rotation"),    note("lineStyle"),
                                                noteNumber("strokeWidth"), noteNumber("cornerRadius"),
                                                noteNumber("lineLength"),  note("fillMode")};
        // The temporary from toUtf8() lives until the end of this whole statement, so its pointer
        // stays valid while elementMap() reads it.
        auto *made = new ShapeLabelSettingsForm(elementMap(json.toUtf8().constData()), count, types,
                                                pixelsPerMillimetre, reports, _window.get());
        // 40 + 440 fills the 480 px high window from below its top strip to the bottom.
        made->setGeometry(0, 40, 250, 440);
        made->show();
        deliverQueuedEvents(); // the layout settles as it would before the first frame
        return made;
    }

    // Needs a field that the current kind shows: field() returns null for a hidden one, as the
    // section test checks, and this helper does not look.
    static QLineEdit *text(ShapeLabelSettingsForm *form, Field field) { return form->field(field)->input()->input(); }

private Q_SLOTS:
    // Titles and dropdown labels are compared as English texts, so the translations have to be in
    // place before the first form is built.
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        // The order matters: the focus target is placed in the new window, and the list is emptied
        // so that no report of an earlier row counts.
        _window = showHostWindow(QSize(250, 480));
        _elsewhere = addFocusTarget(_window.get());
        _reports.clear();
    }

    void cleanup() { _window.reset(); }

    // action: "leave" (focus the field, leave it), "type:<text>" (then leave), "up", "down".
    void steppersShowRoundReportAndCorrect_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("pixelsPerMillimetre");
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("reported");
        QTest::addColumn<QString>("shownAfter");
        // The length is the width less 16 px: (160 - 16) / 15 = 9.6 mm, shown as 10.
        const QString line160 = R"({"shapeType":"line","width":160.0})";
        // The shown 10 differs from the stored 9.6, so leaving the field untouched still reports
        // the rounded length.
        QTest::newRow("length 9.6 mm, left") << line160 << 15.0 << int(Field::length) << "10"
                                             << "leave"
                                             << "lineLength=10"
                                             << "10";
        // (16 - 16) / 15 = 0 mm is shown as it is, but the smallest length that can be reported is
        // 1, so leaving the field corrects it.
        QTest::newRow("length of a 16 px line")
            << R"({"shapeType":"line","width":16.0})" << 15.0 << int(Field::length) << "0"
            << "leave"
            << "lineLength=1"
            << "1";
        // At fit 0.5 a millimetre is 7.5 px: (91 - 16) / 7.5 = 10. The 16 px do not shrink with
        // the fit.
        QTest::newRow("length at fit 0.5")
            << R"({"shapeType":"line","width":91.0})" << 7.5 << int(Field::length) << "10"
            << "type:12"
            << "lineLength=12"
            << "12";
        // Without a readable number the field falls back to the stored length, rounded just as in
        // the first row.
        QTest::newRow("letters only") << line160 << 15.0 << int(Field::length) << "10"
                                      << "type:abc"
                                      << "lineLength=10"
                                      << "10";
        // Corner radius and stroke width: stored in canvas pixels, shown in millimetres at 15 × fit a millimetre.
        QTest::newRow("radius beyond the top")
            << R"({"shapeType":"rect","cornerRadius":45})" << 15.0 << int(Field::cornerRadius) << "3.0"
            << "type:75"
            << "cornerRadius=50"
            << "50.0";
        // A number within the range needs no correction, so the text keeps its zeros while the
        // report carries the plain 7.
        QTest::newRow("leading zeros as typed")
            << R"({"shapeType":"rect"})" << 15.0 << int(Field::cornerRadius) << "0.0"
            << "type:007"
            << "cornerRadius=7"
            << "007";
        // 23.4 / 11.7 = 2 mm exactly, and an untouched radius gives no report.
        QTest::newRow("radius at fit 0.78, left as shown")
            << R"({"shapeType":"rect","cornerRadius":23.4})" << 11.7 << int(Field::cornerRadius) << "2.0"
            << "leave"
            << ""
            << "2.0";
        // 2 / 15 = 0.133 mm, shown as 0.13. One step of 0.1 leads to 0.23, reported with two
        // decimals. The text stays at 0.13 because no new map arrives.
        QTest::newRow("stroke 2 px, up") << R"({"shapeType":"rect","strokeWidth":2})" << 15.0 << int(Field::strokeWidth)
                                         << "0.13"
                                         << "up"
                                         << "strokeWidth=0.23"
                                         << "0.13";
        // 300 / 15 = 20 mm is the top of the range, so the step ends where it began and nothing is
        // reported.
        QTest::newRow("stroke at the top, up: nothing to change")
            << R"({"strokeWidth":300.0})" << 15.0 << int(Field::strokeWidth) << "20.00"
            << "up"
            << ""
            << "20.00";
        // Without a stored width the form assumes 2 px, hence 0.13. A trailing point still reads
        // as 5 and is left in the text.
        QTest::newRow("stroke point typed") << R"({})" << 15.0 << int(Field::strokeWidth) << "0.13"
                                            << "type:5."
                                            << "strokeWidth=5"
                                            << "5.";
        // 0.01 is raised to the smallest width of 0.05, in the report and in the field.
        QTest::newRow("stroke below the bottom") << R"({})" << 15.0 << int(Field::strokeWidth) << "0.13"
                                                 << "type:0.01"
                                                 << "strokeWidth=0.05"
                                                 << "0.05";
        // 2 / 11.7 = 0.171 mm. The rounding to 0.17 is for display and is not written back on
        // leaving, unlike the rounding of a length.
        QTest::newRow("stroke at fit 0.78, left as shown")
            << R"({"strokeWidth":2})" << 11.7 << int(Field::strokeWidth) << "0.17"
            << "leave"
            << ""
            << "0.17";
        QTest::newRow("stroke at fit 0.78, typed")
            << R"({"strokeWidth":2})" << 11.7 << int(Field::strokeWidth) << "0.17"
            << "type:0.5"
            << "strokeWidth=0.5"
            << "0.5";
        // The field shows whole degrees, so 359.6 reads 360, and the step down reports the whole
        // number 359.
        QTest::newRow("rotation 359.6, down")
            << R"({"shapeType":"line","rotation":359.6})" << 15.0 << int(Field::angle) << "360"
            << "down"
            << "rotation=359"
            << "360";
        // At the bottom of the range the angle still reports its limit, whereas the stroke width
        // at its top reports nothing.
        QTest::newRow("rotation -360, down")
            << R"({"shapeType":"rect","rotation":-360})" << 15.0 << int(Field::angle) << "-360"
            << "down"
            << "rotation=-360"
            << "-360";
        // A minus sign is let in as the start of a negative number. Alone it is no number, so the
        // stored 12.4 comes back, rounded to 12.
        QTest::newRow("lone minus") << R"({"shapeType":"ellipse","rotation":12.4})" << 15.0 << int(Field::angle) << "12"
                                    << "type:-"
                                    << "rotation=12"
                                    << "12";
        QTest::newRow("negative beyond the bottom") << R"({"shapeType":"triangle"})" << 15.0 << int(Field::angle) << "0"
                                                    << "type:-4000"
                                                    << "rotation=-360"
                                                    << "-360";
    }

    // An arrow has to report on the click itself, as the focus is not moved afterwards. Typed text
    // has to wait until the field is left. In both cases one report at most is accepted.
    void steppersShowRoundReportAndCorrect()
    {
        QFETCH(QString, json);
        QFETCH(double, pixelsPerMillimetre);
        // The enum travels through the table as an int and is cast back where it is used, so it
        // needs no metatype of its own.
        QFETCH(int, field);
        QFETCH(QString, shown);
        QFETCH(QString, action);
        QFETCH(QString, reported);
        QFETCH(QString, shownAfter);
        ShapeLabelSettingsForm *made = form(json, 1, {}, pixelsPerMillimetre);
        ShapeStepperField *stepper = made->field(Field(field));
        QVERIFY(stepper);
        QCOMPARE(text(made, Field(field))->text(), shown);
        if (action == QLatin1String("up") || action == QLatin1String("down")) {
            QTest::mouseClick(action == QLatin1String("up") ? stepper->input()->upArrow()
                                                            : stepper->input()->downArrow(),
                              Qt::LeftButton);
        } else {
            // Focus set as if by a click. For the action "leave" this is all that happens before
            // the field loses it again.
            text(made, Field(field))->setFocus(Qt::MouseFocusReason);
            if (action.startsWith(QLatin1String("type:")))
                typeInto(text(made, Field(field)), action.mid(5));
            QVERIFY(_reports.isEmpty()); // typing reports nothing
            leave(_elsewhere);
        }
        // An empty column stands for no report at all, not for a report with an empty text.
        QCOMPARE(_reports, reported.isEmpty() ? QStringList() : QStringList{reported});
        QCOMPARE(text(made, Field(field))->text(), shownAfter);
    }

    // Stored are 60 / 15 = 4 mm. With "9" typed, the up arrow adds its 0.5 to the stored 4 and
    // reports 4.5; the typed text is neither read nor replaced.
    void arrowsStepTheStoredValueAndNewValuesSpareTheFieldBeingTyped()
    {
        ShapeLabelSettingsForm *made = form(R"({"shapeType":"rect","cornerRadius":60,"rotation":30})");
        typeInto(text(made, Field::cornerRadius), QStringLiteral("9"));
        QTest::mouseClick(made->field(Field::cornerRadius)->input()->upArrow(), Qt::LeftButton);
        QCOMPARE(_reports, QStringList{QStringLiteral("cornerRadius=4.5")});
        QCOMPARE(text(made, Field::cornerRadius)->text(), QStringLiteral("9"));
        // 67.5 / 15 = 4.5 mm is the step just reported. The radius field still has the focus and
        // keeps its "9", while the angle, which nobody is typing in, follows the map: 45.5 rounds
        // to 46.
        made->setElement(elementMap(R"({"shapeType":"rect","cornerRadius":67.5,"rotation":45.5})"));
        QCOMPARE(text(made, Field::cornerRadius)->text(), QStringLiteral("9"));
        QCOMPARE(text(made, Field::angle)->text(), QStringLiteral("46"));
        QCOMPARE(_reports.size(), 1);
        delete made; // torn down with the focus in a field: no report
        QCOMPARE(_reports.size(), 1);
    }

    void sectionsFollowTheKindAndTheSelection_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<int>>("marked");
        QTest::addColumn<QList<int>>("adjustFields");
        QTest::addColumn<bool>("fillSection");
        QTest::addColumn<bool>("angleInFillRow");
        // Stands for an empty list of marked kinds or of adjust fields in the rows below.
        const QList<int> none;
        // The marks are indices of the kind boxes: 0 line, 1 rect, 2 circle, 3 ellipse, 4
        // triangle. A line on its own has no fill section.
        QTest::newRow("one line") << R"({"shapeType":"line"})" << 1 << QStringList() << "Line settings" << QList<int>{0}
                                  << QList<int>{Field::length, Field::angle} << false << false;
        // One rect among the selected kinds is enough to bring the fill section back, although the
        // element itself is a line.
        QTest::newRow("line and rect") << R"({"shapeType":"line"})" << 2 << QStringList{"line", "rect"}
                                       << "Shape settings" << QList<int>{0, 1} << none << true << false;
        // An element without a shapeType counts as a rectangle.
        QTest::newRow("one rect") << R"({})" << 1 << QStringList() << "Rectangle settings" << QList<int>{1}
                                  << QList<int>{Field::cornerRadius, Field::angle} << true << false;
        // A circle has neither a radius field nor an angle, yet its adjust section exists.
        QTest::newRow("one circle") << R"({"shapeType":"circle"})" << 1 << QStringList{"circle"} << "Circle settings"
                                    << QList<int>{2} << none << true << false;
        QTest::newRow("one ellipse") << R"({"shapeType":"ellipse"})" << 1 << QStringList() << "Ellipse settings"
                                     << QList<int>{3} << none << true << true;
        // The repeated ellipse is marked once. The angle field follows the kind of the element
        // passed in, here the ellipse, and so stays in the fill row with several selected.
        QTest::newRow("ellipse first of three")
            << R"({"shapeType":"ellipse"})" << 3 << QStringList{"ellipse", "circle", "ellipse"} << "Shape settings"
            << QList<int>{2, 3} << none << true << true;
        QTest::newRow("one triangle") << R"({"shapeType":"triangle"})" << 1 << QStringList() << "Triangle settings"
                                      << QList<int>{4} << none << true << true;
        // A kind the form does not know marks no box and gets the general title, but keeps the
        // angle and the fill section.
        QTest::newRow("unknown kind") << R"({"shapeType":"star"})" << 1 << QStringList() << "Shape settings" << none
                                      << QList<int>{Field::angle} << true << false;
    }

    void sectionsFollowTheKindAndTheSelection()
    {
        QFETCH(QString, json);
        QFETCH(int, count);
        QFETCH(QStringList, types);
        QFETCH(QString, title);
        QFETCH(QList<int>, marked);
        QFETCH(QList<int>, adjustFields);
        QFETCH(bool, fillSection);
        QFETCH(bool, angleInFillRow);
        ShapeLabelSettingsForm *made = form(json, count, types);
        QCOMPARE(made->title()->text(), title);
        for (int kind = 0; kind < ShapeLabelSettingsForm::shapeKindCount; ++kind)
            QCOMPARE(made->kindBox(kind)->isSelected(), marked.contains(kind));
        // The adjust section depends on the number of selected elements alone, not on their kind.
        QCOMPARE(made->adjustSection() != nullptr, count == 1);
        // Checks both that a field exists just where expected and that it sits in the right
        // section, as the angle can be in either.
        for (const Field field : {Field::length, Field::cornerRadius, Field::angle}) {
            const bool inAdjust = adjustFields.contains(field);
            const bool inFill = field == Field::angle && angleInFillRow;
            QCOMPARE(made->field(field) != nullptr, inAdjust || inFill);
            if (inAdjust)
                QVERIFY(made->adjustSection()->isAncestorOf(made->field(field)));
            if (inFill)
                QVERIFY(made->fillSection()->isAncestorOf(made->field(field)));
        }
        // Stroke width and line style are expected for every row, whatever the kind or the count.
        QVERIFY(made->field(Field::strokeWidth));
        QVERIFY(made->lineStyleDropdown());
        QCOMPARE(made->fillSection() != nullptr, fillSection);
        QCOMPARE(made->fillModeDropdown() != nullptr, fillSection);
    }

    void dropdownsReportTheChosenValue()
    {
        ShapeLabelSettingsForm *made = form(R"({"shapeType":"rect","lineStyle":"dotted","fillMode":"fill"})");
        QCOMPARE(made->lineStyleDropdown()->value(), QStringLiteral("dotted"));
        QCOMPARE(made->fillModeDropdown()->displayLabel(), QStringLiteral("Filled"));
        // The fourth row of the line styles is "dashdot". It is picked by position because the
        // rows carry no text to search for.
        pickFromDropdown(made->lineStyleDropdown(), 3);
        // The label "No fill" is what the user sees; the report carries the stored word "none".
        pickFromDropdown(made->fillModeDropdown(), QStringLiteral("No fill"));
        QCOMPARE(_reports, (QStringList{"lineStyle=dashdot", "fillMode=none"}));
        // Plays the part of an owner that stored both choices and hands the element back.
        made->setElement(elementMap(R"({"shapeType":"rect","lineStyle":"dashdot","fillMode":"none"})"));
        QCOMPARE(made->lineStyleDropdown()->value(), QStringLiteral("dashdot"));
        QCOMPARE(made->fillModeDropdown()->value(), QStringLiteral("none"));
    }

    void screenshotsOfALineAndOfALineWithARect()
    {
        ShapeLabelSettingsForm *line = form(R"({"shapeType":"line","width":160.0,"lineStyle":"dashed"})");
        QCOMPARE(grabAndSave(line, QStringLiteral("shape_form_line.png")).size(), QSize(250, 440));
        // Both forms would lie at the same place in the window, so the first goes before the
        // second is built.
        delete line;
        ShapeLabelSettingsForm *both = form(R"({"shapeType":"line"})", 2, {"line", "rect"});
        const QImage picture = grabAndSave(both, QStringLiteral("shape_form_line_and_rect.png"));
        QCOMPARE(picture.size(), QSize(250, 440));
        // The two marked kinds are drawn in blue, the three others not.
        for (int kind = 0; kind < ShapeLabelSettingsForm::shapeKindCount; ++kind) {
            // The box's own origin is mapped into the form, since the picture has the form's top
            // left corner as its zero point.
            const QRect box(both->kindBox(kind)->mapTo(both, QPoint()), both->kindBox(kind)->size());
            QCOMPARE(containsColour(picture, box, 0xFF0670E8, 12), kind < 2);
        }
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file, so
// its generated code has to be compiled in here.
QEMBRA_TEST_MAIN(TestShapeLabelSettingsForm)
#include "test_shape_label_settings_form.moc"
