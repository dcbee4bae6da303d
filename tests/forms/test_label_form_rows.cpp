/*
 * Builds the rows of the text form one at a time from small JSON maps, works them with keys and
 * mouse, and checks both what they show and what they report to their callbacks. The callbacks
 * here just record, so an edit does not come back as a new map unless a test hands one over with
 * setMaps. Number fields report when they are left, on Return or on an arrow, and not while
 * typing. The font and style rows also write to a shared style, which the tests observe to keep it
 * alive, and a font family is reported only once a background load has finished.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/screen_pixels.h"
#include "support/test_main.h"

#include "forms/fade_dropdown.h"
#include "forms/label_align_row.h"
#include "forms/label_appearance_row.h"
#include "forms/label_direction_row.h"
#include "forms/label_font_row.h"
#include "forms/label_form_field_group.h"
#include "forms/label_spacing_row.h"
#include "forms/label_style_row.h"
#include "forms/label_toggle_button.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "model/label_font_warmup.h"
#include "model/selected_element_style_provider.h"
#include "platform/brand_palette.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QSemaphore>
#include <QtTest>

namespace {

void clickArrow(QWidget *arrow)
{
    QTest::mouseClick(arrow, Qt::LeftButton);
}

} // namespace

class TestLabelFormRows : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    // Takes the focus when a test leaves a field, since a field reports its number on losing the
    // focus. init() makes a new one in each new window.
    QLineEdit *_elsewhere = nullptr;
    // Line spacing first, letter spacing second. A report holds both, whichever of the two fields
    // was edited.
    QList<std::pair<double, double>> _spacings;
    QList<double> _opacities;

    // Hands the row to the window, which then owns and deletes it. show() has to come after
    // setParent(), because Qt hides a widget when its parent changes. Rows placed in the same test
    // lie at the same spot, one over the other.
    template <typename Row>
    Row *place(Row *row)
    {
        row->setParent(_window.get());
        row->setGeometry(0, 40, 226, 60);
        row->show();
        return row;
    }

    LabelSpacingRow *spacingRow(const char *json)
    {
        return place(new LabelSpacingRow(elementMap(json), {}, [this](double line, double letter) {
            _spacings.append({line, letter});
        }));
    }

    LabelAppearanceRow *appearanceRow(const char *json)
    {
        return place(new LabelAppearanceRow(elementMap(json), [this](double opacity) { _opacities.append(opacity); }));
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = showHostWindow(QSize(250, 200));
        _elsewhere = addFocusTarget(_window.get());
        _spacings.clear();
        _opacities.clear();
    }

    void cleanup() { _window.reset(); }

    void numberFieldsKeepOnlyTheirLeadingNumber_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        // The text is cut at the first character that is not a digit, so the point ends the number
        // and 1 is kept. A letter or a minus sign at the start leaves nothing, even with digits
        // after it.
        QTest::newRow("decimal in a whole-number field") << "1.5"
                                                         << "1";
        QTest::newRow("leading letter") << "a12"
                                        << "";
        QTest::newRow("minus sign") << "-3"
                                    << "";
        QTest::newRow("digits then letters") << "12ab3"
                                             << "12";
    }

    void numberFieldsKeepOnlyTheirLeadingNumber()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        LabelSpacingRow *row = spacingRow("{}");
        // Pasting brings the whole text in one change, so the field has to cut it afterwards.
        // Typing, checked below, brings one character at a time.
        pasteInto(row->lineInput()->input(), pasted);
        QCOMPARE(row->lineInput()->text(), kept);
        // Typed key by key, a letter first leaves nothing either.
        row->lineInput()->input()->clear();
        QTest::keyClicks(row->lineInput()->input(), QStringLiteral("x"));
        QCOMPARE(row->lineInput()->text(), QString());
    }

    // A number field's border turns the accent blue while it has the focus, and back when it is left.
    void aNumberFieldShowsItsFocus()
    {
        LabelAppearanceRow *row = appearanceRow("{}");
        FormNumberInput *field = row->opacityInput();
        // Counts the pixels near the accent blue in the leftmost column, over 8 px around the
        // middle of the height. The result is 0 without the focus and 8, the whole strip, with it.
        const auto blueOnBorder = [field] {
            const QImage look = field->grab().toImage();
            const int middle = look.height() / 2;
            return pixelsNear(look, QRect(0, middle - 4, 1, 8), QColor(brand::blue), 60);
        };
        QCOMPARE(blueOnBorder(), 0);
        field->input()->setFocus();
        // The focus may arrive a little later than setFocus() returns, so the test waits for it
        // before it looks at the border.
        QTRY_VERIFY(field->hasInputFocus());
        QCOMPARE(blueOnBorder(), 8);
        leave(_elsewhere);
        QCOMPARE(blueOnBorder(), 0);
    }

    void opacityIsClampedAndReportedAsAFraction()
    {
        LabelAppearanceRow *row = appearanceRow("{}");
        QCOMPARE(row->opacityInput()->text(), QStringLiteral("100"));
        typeInto(row->opacityInput()->input(), QStringLiteral("250"));
        // 250 is left standing while it is typed, and nothing is reported. Leaving the field cuts
        // it to 100 and reports 1.0.
        QVERIFY(_opacities.isEmpty());
        leave(_elsewhere);
        QCOMPARE(row->opacityInput()->text(), QStringLiteral("100"));
        QCOMPARE(_opacities, QList<double>{1.0});
        // The arrow counts from the fallback of an emptied field and not from 0: the map has no
        // opacity, which means 100, so one step down gives 99 and reports 0.99.
        typeInto(row->opacityInput()->input(), QString());
        clickArrow(row->opacityInput()->downArrow());
        QCOMPARE(row->opacityInput()->text(), QStringLiteral("99"));
        QCOMPARE(_opacities.last(), 0.99);
    }

    void emptiedLineSpacingFallsBackToTheStoredValueCut_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("restored");
        // Showing and falling back treat the fraction differently: 2.6 is shown rounded as 3, but
        // an emptied field gets it cut to 2, and 2.0 is what is reported. Without a stored value
        // both give 2.
        QTest::newRow("2.6") << R"({"lineSpacing":2.6,"letterSpacing":4})"
                             << "3" << 2.0;
        QTest::newRow("absent") << R"({"letterSpacing":4})"
                                << "2" << 2.0;
        QTest::newRow("7") << R"({"lineSpacing":7,"letterSpacing":4})"
                           << "7" << 7.0;
    }

    void emptiedLineSpacingFallsBackToTheStoredValueCut()
    {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        QFETCH(double, restored);
        LabelSpacingRow *row = spacingRow(json.toUtf8().constData());
        QCOMPARE(row->lineInput()->text(), shown);
        typeInto(row->lineInput()->input(), QString());
        leave(_elsewhere);
        QCOMPARE(row->lineInput()->text(), QString::number(restored));
        // The letter spacing of 4 comes from the map and goes out along with the restored line
        // spacing, although its field was not touched.
        QCOMPARE(_spacings, (QList<std::pair<double, double>>{{restored, 4.0}}));
        // Leaving again without a change reports again.
        row->lineInput()->input()->setFocus(Qt::MouseFocusReason);
        // Return reports the field just as leaving it does. One more report is expected, so the
        // same edit must not be counted twice.
        QTest::keyClick(row->lineInput()->input(), Qt::Key_Return);
        QCOMPARE(_spacings.size(), 2);
    }

    void upArrowAtTheTopStaysAndStillReports()
    {
        LabelSpacingRow *row = spacingRow(R"({"lineSpacing":100})");
        clickArrow(row->lineInput()->upArrow());
        QCOMPARE(row->lineInput()->text(), QStringLiteral("100"));
        // 100 is the upper limit for line spacing, so the step up is lost, but the click still
        // counts as an edit. The absent letter spacing is reported as 0.
        QCOMPARE(_spacings, (QList<std::pair<double, double>>{{100.0, 0.0}}));
    }

    void letterSpacingIsInertWhenSpreadWithoutScaleMode_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("inert");
        // textAlign 3 spreads the letters over the width, so a letter spacing of one's own has no
        // use there; scale mode brings it back. An absent scaleMode counts as off.
        QTest::newRow("spread") << R"({"textAlign":3})" << true;
        QTest::newRow("spread, scale mode off") << R"({"textAlign":3,"scaleMode":false})" << true;
        QTest::newRow("spread with scale mode") << R"({"textAlign":3,"scaleMode":true})" << false;
        QTest::newRow("centred") << R"({"textAlign":1})" << false;
    }

    void letterSpacingIsInertWhenSpreadWithoutScaleMode()
    {
        QFETCH(QString, json);
        QFETCH(bool, inert);
        LabelSpacingRow *row = spacingRow(json.toUtf8().constData());
        // With this attribute Qt passes mouse events by the group and the widgets inside it. The
        // click on the arrow then checks the effect: an inert group keeps 0 and reports nothing,
        // an active one goes to 1 and reports once.
        QCOMPARE(row->letterGroup()->testAttribute(Qt::WA_TransparentForMouseEvents), inert);
        clickArrow(row->letterInput()->upArrow());
        QCOMPARE(row->letterInput()->text(), inert ? QStringLiteral("0") : QStringLiteral("1"));
        QCOMPARE(_spacings.size(), inert ? 0 : 1);
    }

    void fontRowShowsStoredKeysAndReportsOneValue_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("familyLabel");
        QTest::addColumn<QString>("size");
        // Some stored keys stand for another family and are shown as that one: simhei as
        // microsoft_yahei, lisu as kaiti. A key the row does not know is kept as it is, both as
        // value and as label, so showing a label does not lose its font.
        QTest::newRow("older key") << R"({"fontFamily":"simhei"})"
                                   << "microsoft_yahei"
                                   << "Microsoft YaHei"
                                   << "14";
        // The size is shown as a whole number: 9.5 is rounded to 10.
        QTest::newRow("older kaiti") << R"({"fontFamily":"lisu","fontSize":9.5})"
                                     << "kaiti"
                                     << "KaiTi"
                                     << "10";
        QTest::newRow("unknown key, size outside the list") << R"({"fontFamily":"Comic","fontSize":20})"
                                                            << "Comic"
                                                            << "Comic"
                                                            << "20";
        // The defaults when the map says nothing: simsun at size 14.
        QTest::newRow("absent") << "{}"
                                << "simsun"
                                << "SimSun"
                                << "14";
    }

    void fontRowShowsStoredKeysAndReportsOneValue()
    {
        QFETCH(QString, json);
        QFETCH(QString, family);
        QFETCH(QString, familyLabel);
        QFETCH(QString, size);
        auto *row = place(new LabelFontRow(elementMap(json.toUtf8().constData()), {}, {}));
        QCOMPARE(row->familyDropdown()->value(), family);
        QCOMPARE(row->familyDropdown()->displayLabel(), familyLabel);
        QCOMPARE(row->sizeDropdown()->value(), size);
    }

    void familyIsReportedOnlyAfterItsFontIsLoaded()
    {
        QList<LabelFontRow::Change> changes;
        // The element edit bar keeps the shared style alive while it shows; here the test does.
        const Observation watching = selectedElementStyleProvider().observe(this, [] {});
        // Holds the shared style for the checks below. The observation above has to come first and
        // live as long as the test, since without an observer the style may not be kept.
        const auto style = selectedElementStyleProvider().read();
        auto *row =
            place(new LabelFontRow(elementMap("{}"), {}, [&](const LabelFontRow::Change &c) { changes.append(c); }));
        pickFromDropdown(row->sizeDropdown(), QStringLiteral("24"));
        // A size needs no loading and is reported at once. The change names just what was picked
        // and leaves the family empty, so the receiver does not overwrite it.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(changes[0].fontSize, std::optional<NumberEntry>(NumberEntry{24.0}));
        QVERIFY(!changes[0].fontFamily);
        QCOMPARE(style->value().fontSize, QStringLiteral("24"));
        // Keep the font reader busy, so that the load of the family takes as long as the test wants.
        QSemaphore gate;
        // The task waits in the readers until the gate is opened, so the load asked for next
        // cannot finish before the checks that follow have run.
        LabelEditorFontWarmup::instance().readers().start([&gate] { gate.acquire(); });
        // A failed check returns early: the reader is let go then too, or the end of the program waits for it.
        auto opened = qScopeGuard([&gate] { gate.release(); });
        pickFromDropdown(row->familyDropdown(), QStringLiteral("FangSong"));
        QCoreApplication::processEvents();
        // While the load is pending neither the report nor the dropdown has moved: both the count
        // and the shown family are still the old ones.
        QCOMPARE(changes.size(), 1);
        QCOMPARE(row->familyDropdown()->value(), QStringLiteral("simsun"));
        // The gate is opened by hand on the next line; without the dismissal the guard would
        // release it a second time at the end of the test.
        opened.dismiss();
        gate.release();
        // Loading a real font file can be slow, hence up to 60000 ms. The wait ends as soon as the
        // second report is there.
        QTRY_COMPARE_WITH_TIMEOUT(changes.size(), 2, 60000);
        QCOMPARE(changes[1].fontFamily, std::optional<QString>(QStringLiteral("fangsong")));
        QVERIFY(!changes[1].fontSize);
        QCOMPARE(row->familyDropdown()->value(), QStringLiteral("fangsong"));
        QCOMPARE(style->value().fontFamily, QStringLiteral("fangsong"));
        // The size picked earlier is still in the shared style: a change of family replaces the
        // family alone.
        QCOMPARE(style->value().fontSize, QStringLiteral("24"));
    }

    void familyOfARowThatIsGoneIsNotReported()
    {
        int changes = 0;
        auto *row = place(new LabelFontRow(elementMap("{}"), {}, [&](const LabelFontRow::Change &) { ++changes; }));
        pickFromDropdown(row->familyDropdown(), QStringLiteral("KaiTi"));
        // The row goes away right after the pick, with its font load possibly still under way. The
        // callback must not be called through a row that is gone.
        delete row;
        // Asks for the same family to get a future that tells when its load is over. Checking the
        // count earlier would prove nothing, as the report might just not have come yet.
        const QFuture<void> load = LabelEditorFontWarmup::instance().ensure(QStringLiteral("kaiti"));
        QTRY_VERIFY_WITH_TIMEOUT(load.isFinished(), 60000);
        // A report may be queued back from the load, so events are delivered before the count is
        // checked.
        deliverQueuedEvents();
        QCOMPARE(changes, 0);
    }

    // One number holds both decorations: 0 for none, 1 for underline, 2 for strikethrough. That is
    // why the two cannot be on together: from 2, a click on underline gives 1, strikethrough gives
    // 2 again, and a click on the selected strikethrough gives 0.
    void underlineAndStrikethroughExcludeEachOther()
    {
        QList<LabelStyleRow::Change> changes;
        const Observation watching = selectedElementStyleProvider().observe(this, [] {});
        const auto style = selectedElementStyleProvider().read();
        auto *row = place(new LabelStyleRow(
            elementMap(R"({"fontDecoration":2,"fontWeight":true})"), {},
            [&](const LabelStyleRow::Change &c) { changes.append(c); }, true));
        QVERIFY(row->button(LabelStyleRow::strikethrough)->isSelected());
        QTest::mouseClick(row->button(LabelStyleRow::underline), Qt::LeftButton);
        QCOMPARE(changes.last().fontDecoration, 1);
        // Unlike a change from the font row, this one also carries the value that was not clicked,
        // here the stored bold.
        QVERIFY(changes.last().fontWeight);
        QVERIFY(!row->button(LabelStyleRow::strikethrough)->isSelected());
        QCOMPARE(style->value().isUnderline, true);
        QTest::mouseClick(row->button(LabelStyleRow::strikethrough), Qt::LeftButton);
        QCOMPARE(changes.last().fontDecoration, 2);
        QTest::mouseClick(row->button(LabelStyleRow::strikethrough), Qt::LeftButton);
        QCOMPARE(changes.last().fontDecoration, 0);
        QCOMPARE(changes.size(), 3);
        QVERIFY(!row->button(LabelStyleRow::invert)->isSelected());
        // The last argument decides whether there is an invert button at all. Without it button()
        // returns null, so callers must check before they use the pointer.
        auto *withoutInvert = place(new LabelStyleRow(elementMap("{}"), {}, {}, false));
        QVERIFY(!withoutInvert->button(LabelStyleRow::invert));
    }

    void alignRowSelectsFromTheStoredValue_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("cellMode");
        QTest::addColumn<int>("selected");
        // A value without a button is kept as the selected index, and no button is shown selected.
        QTest::newRow("outside the buttons") << R"({"textAlign":5})" << false << 5;
        // Scale mode is button 4 and hides the stored alignment of 1. In cell mode it is ignored,
        // as the last row shows: there the alignment of 2 stays selected.
        QTest::newRow("scale mode wins") << R"({"textAlign":1,"scaleMode":true})" << false << 4;
        // Cell mode has no spread button, so a stored 3 falls back to 0.
        QTest::newRow("cell mode, spread") << R"({"textAlign":3})" << true << 0;
        QTest::newRow("cell mode, right") << R"({"textAlign":2,"scaleMode":true})" << true << 2;
    }

    void alignRowSelectsFromTheStoredValue()
    {
        QFETCH(QString, json);
        QFETCH(bool, cellMode);
        QFETCH(int, selected);
        QList<int> aligns;
        QList<bool> scales;
        auto *row = place(new LabelAlignRow(
            elementMap(json.toUtf8().constData()), {}, [&](int a) { aligns.append(a); },
            [&](bool s) { scales.append(s); }, true, cellMode));
        QCOMPARE(row->selectedIndex(), selected);
        for (int i = 0; i < 5; ++i) {
            // Cell mode leaves out buttons, and button() gives null for those.
            if (row->button(i))
                QCOMPARE(row->button(i)->isSelected(), i == selected);
        }
        QCOMPARE(bool(row->button(3)), !cellMode);
        // A click on the selected button does nothing; any other reports its index.
        QTest::mouseClick(row->button(1), Qt::LeftButton);
        QTest::mouseClick(row->button(1), Qt::LeftButton);
        QCOMPARE(aligns, selected == 1 ? QList<int>{} : QList<int>{1});
        if (!cellMode) {
            QTest::mouseClick(row->button(4), Qt::LeftButton);
            // One entry is expected even in the row that starts in scale mode. There the click on
            // button 1 has left that mode and reported only its alignment, without a false for the
            // scale, so the receiver must take an alignment as the end of scale mode.
            QCOMPARE(scales, QList<bool>{true});
            QCOMPARE(aligns.size(), selected == 1 ? 0 : 1);
        }
    }

    void directionRowReportsOnlyTheOtherSegment()
    {
        QList<bool> changes;
        auto *row =
            place(new LabelDirectionRow(elementMap(R"({"textReversed":true})"), [&](bool r) { changes.append(r); }));
        // The map says reversed, so this segment is already the chosen one and the click reports
        // nothing. The other segment then reports its own value, false.
        QTest::mouseClick(row->segment(true), Qt::LeftButton);
        QVERIFY(changes.isEmpty());
        QTest::mouseClick(row->segment(false), Qt::LeftButton);
        QCOMPARE(changes, QList<bool>{false});
    }

    // The rows tell maps apart by the object and not by its contents. This lets a repeated call
    // with the same map leave edits alone, while an owner that wants its values shown again must
    // pass a new object, even one with equal contents.
    void rowsRereadOnlyANewMap()
    {
        auto same = elementMap(R"({"lineSpacing":4,"letterSpacing":1,"textAlign":1,"fontWeight":true})");
        LabelSpacingRow *spacing = spacingRow("{}");
        spacing->setMaps(same);
        QCOMPARE(spacing->lineInput()->text(), QStringLiteral("4"));
        auto *style = place(new LabelStyleRow(same, {}, {}, true));
        auto *align = place(new LabelAlignRow(same, {}, {}, {}, true, false));
        // The user edits; the same map again changes nothing.
        typeInto(spacing->lineInput()->input(), QStringLiteral("9"));
        // Bold is stored as true, so this click switches it off; the alignment goes from 1 to 2.
        // Neither edit is stored in the map.
        QTest::mouseClick(style->button(LabelStyleRow::bold), Qt::LeftButton);
        QTest::mouseClick(align->button(2), Qt::LeftButton);
        spacing->setMaps(same);
        style->setMaps(same);
        align->setMaps(same);
        QCOMPARE(spacing->lineInput()->text(), QStringLiteral("9"));
        QVERIFY(!style->button(LabelStyleRow::bold)->isSelected());
        QCOMPARE(align->selectedIndex(), 2);
        // An equal map that is a new one is read again, also into the field being edited.
        auto copy = std::make_shared<const Json>(*same);
        spacing->setMaps(copy);
        style->setMaps(copy);
        align->setMaps(copy);
        // The field keeps the focus while its text goes from the typed 9 back to the stored 4: an
        // edit in progress does not hold off a new map.
        QVERIFY(spacing->lineInput()->hasInputFocus());
        QCOMPARE(spacing->lineInput()->text(), QStringLiteral("4"));
        QVERIFY(style->button(LabelStyleRow::bold)->isSelected());
        QCOMPARE(align->selectedIndex(), 1);
        // A style source wins over the element.
        auto *font = place(new LabelFontRow(same, elementMap(R"({"fontSize":30})"), {}));
        // The element has no fontSize and would show the default 14, so the 30 can come only from
        // the style source.
        QCOMPARE(font->sizeDropdown()->value(), QStringLiteral("30"));
    }
};

QEMBRA_TEST_MAIN(TestLabelFormRows)
#include "test_label_form_rows.moc"
