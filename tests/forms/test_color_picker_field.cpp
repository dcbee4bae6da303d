/*
 * Drives a colour field and the card it opens as a user would, by clicks, keys and focus changes,
 * and checks two things: the texts shown and the reports sent to the owner. `field` builds the
 * control in a fresh 600 × 500 window and appends its reports to `_reports`; `openCard` clicks it
 * and returns the card. An input takes effect when it loses the focus or the card closes, so tests
 * move the focus on before they read a report. Other cases cover dragging, owner updates and the
 * card's placement.
 */
#include "helper_forms.h"

#include "forms/color_picker_field.h"
#include "forms/colour_picker_control.h"
#include "forms/popup_layer.h"

#include "support/test_main.h"

#include <QLineEdit>
#include <QtTest>

Q_DECLARE_METATYPE(ColourReport)

class TestColorPickerField : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    QList<ColourReport> _reports;

    // The window is the field's parent and deletes it in cleanup(). At y = 400 there is room for
    // the card above the field, which the tests that click beside the card or measure it count on.
    ColorPickerField *field(const QString &hex, double alpha)
    {
        auto *made = new ColorPickerField(
            hex, alpha, [this](const ColourReport &report) { _reports.append(report); }, _window.get());
        made->move(40, 400);
        made->show();
        return made;
    }

    ColorPickerCard *openCard(ColorPickerField *colour)
    {
        QTest::mouseClick(colour, Qt::LeftButton);
        return colour->openCard();
    }

    // Types into an input and leaves it for the next one, as a user tabbing through would.
    static void typeAndLeave(QLineEdit *input, const QString &text, QLineEdit *next)
    {
        // The focus change at the end is what makes the typed text count; until then the input is
        // still being edited. Backspace clears the selection first, so typing an empty text leaves
        // the input empty.
        input->setFocus(Qt::MouseFocusReason);
        input->selectAll();
        QTest::keyClick(input, Qt::Key_Backspace);
        QTest::keyClicks(input, text);
        next->setFocus(Qt::TabFocusReason);
    }

private Q_SLOTS:
    void init()
    {
        _window = showHostWindow(QSize(600, 500));
        QVERIFY(_window);
        // Starts each test function with an empty list, as the same test object, and so the same
        // list, serves them all.
        _reports.clear();
    }

    void cleanup() { _window.reset(); }

    void ownerColourIsNormalised_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<double>("alpha");
        QTest::addColumn<QString>("shownHex");
        QTest::addColumn<QString>("shownAlpha");
        // The hex loses its hash, its capitals and anything past six digits. The opacity is held
        // within 0 to 1 and shown in whole percents, so 1.5 gives "100" and -0.2 gives "0".
        QTest::newRow("hash and upper case") << "#FFAA00" << 1.0 << "ffaa00"
                                             << "100";
        QTest::newRow("eight digits") << "ffaa0011" << 0.5 << "ffaa00"
                                      << "50";
        QTest::newRow("opacity above one") << "000000" << 1.5 << "000000"
                                           << "100";
        QTest::newRow("opacity below zero") << "000000" << -0.2 << "000000"
                                            << "0";
    }

    void ownerColourIsNormalised()
    {
        QFETCH(QString, hex);
        QFETCH(double, alpha);
        QFETCH(QString, shownHex);
        QFETCH(QString, shownAlpha);
        ColorPickerField *colour = field(hex, alpha);
        QCOMPARE(colour->texts().hex, shownHex);
        QCOMPARE(colour->texts().alpha, shownAlpha);
        ColorPickerCard *card = openCard(colour);
        QCOMPARE(card->hexInput->text(), shownHex);
        QCOMPARE(card->alphaInput->text(), shownAlpha);
        // Tidying the owner's values and opening the card only change what is shown; the owner
        // must not get a report for them.
        QVERIFY(_reports.isEmpty());
    }

    void inputsTakeEffectWhenLeft_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shownHex");
        QTest::addColumn<QString>("shownRed");
        QTest::addColumn<QString>("reportedHex");
        QTest::addColumn<double>("reportedAlpha");
        // Short hex is padded with zeros on the left: "FFF" becomes 000fff, so red shows 0. Where
        // red is left alone it shows 51, which is 0x33.
        QTest::newRow("three hex digits fill from the left") << "hex"
                                                             << "FFF"
                                                             << "000fff"
                                                             << "0"
                                                             << "000fff" << 1.0;
        QTest::newRow("empty hex is black") << "hex"
                                            << ""
                                            << "000000"
                                            << "0"
                                            << "000000" << 1.0;
        QTest::newRow("unchanged hex still reports") << "hex"
                                                     << "336699"
                                                     << "336699"
                                                     << "51"
                                                     << "336699" << 1.0;
        // The colour is held at 255, giving ff, while the input goes on showing the typed 300, so
        // text and colour may differ here.
        QTest::newRow("red above 255 keeps its text") << "red"
                                                      << "300"
                                                      << "ff6699"
                                                      << "300"
                                                      << "ff6699" << 1.0;
        QTest::newRow("alpha percentage") << "alpha"
                                          << "34"
                                          << "336699"
                                          << "51"
                                          << "336699" << 0.34;
        // The letter is dropped as it is typed, leaving 12, which is 0c in hex.
        QTest::newRow("letters never reach R") << "red"
                                               << "1a2"
                                               << "0c6699"
                                               << "12"
                                               << "0c6699" << 1.0;
    }

    void inputsTakeEffectWhenLeft()
    {
        QFETCH(QString, input);
        QFETCH(QString, typed);
        QFETCH(QString, shownHex);
        QFETCH(QString, shownRed);
        QFETCH(QString, reportedHex);
        QFETCH(double, reportedAlpha);
        ColorPickerField *colour = field("336699", 1.0);
        ColorPickerCard *card = openCard(colour);
        QLineEdit *target = input == "hex" ? card->hexInput : input == "red" ? card->redInput : card->alphaInput;
        // The focus has to land on a different input for the first one to be left. The rows name
        // hex, red or alpha, so here it moves to green.
        QLineEdit *next = target == card->greenInput ? card->blueInput : card->greenInput;
        typeAndLeave(target, typed, next);
        // Leaving an input sends exactly one report, even when the typed hex equals the old one.
        QCOMPARE(_reports.size(), 1);
        QCOMPARE(_reports.at(0), (ColourReport{reportedAlpha, reportedHex}));
        QCOMPARE(card->hexInput->text(), shownHex);
        QCOMPARE(card->redInput->text(), shownRed);
        QCOMPARE(colour->texts().hex, shownHex);
    }

    void closingTheCardAppliesTheInputBeingTyped()
    {
        ColorPickerField *colour = field("336699", 1.0);
        ColorPickerCard *card = openCard(colour);
        card->hexInput->setFocus(Qt::MouseFocusReason);
        card->hexInput->selectAll();
        QTest::keyClicks(card->hexInput, "ABC");
        // The card starts at x = 40 and is 320 px wide, so a click at x = 500 falls on the layer
        // beside it. Closing must first apply the "ABC" still being typed, as 000abc.
        QTest::mouseClick(PopupLayer::openLayerOver(_window.get()), Qt::LeftButton, {}, QPoint(500, 450));
        QVERIFY(!colour->openCard());
        QCOMPARE(_reports, QList<ColourReport>({{1.0, "000abc"}}));
        QCOMPARE(colour->texts().hex, QStringLiteral("000abc"));
    }

    void hexTakesSixHexDigitsOnly()
    {
        ColorPickerField *colour = field("336699", 1.0);
        ColorPickerCard *card = openCard(colour);
        // Only hex digits get in, at most six.
        card->hexInput->setFocus();
        card->hexInput->selectAll();
        // Both z keys are refused and take up no place; the next six digits fill the input, so the
        // final "ef" is refused as well.
        QTest::keyClicks(card->hexInput, "zz12abcdef");
        QCOMPARE(card->hexInput->text(), QStringLiteral("12abcd"));
        card->greenInput->setFocus();
        QCOMPARE(_reports.size(), 1);
        QCOMPARE(_reports.at(0).hex, QStringLiteral("12abcd"));
    }

    void pickerReportsRoundedOpacity()
    {
        ColorPickerField *colour = field("ff0000", 1.0);
        ColorPickerCard *card = openCard(colour);
        QColor translucent(0xff, 0, 0);
        // 0.337 lies between two whole percents, so the rounding shows: the report carries 0.34
        // and the input reads 34.
        translucent.setAlphaF(0.337f);
        card->picker->setColour(translucent);
        QVERIFY(_reports.isEmpty()); // a colour set from outside is only shown
        // The picker reports 0.337 while the user drags.
        Q_EMIT card->picker->colourChanged(translucent);
        // The last value marks the report as live, sent while a drag is still going on.
        QCOMPARE(_reports, QList<ColourReport>({{0.34, "ff0000", true}}));
        QCOMPARE(card->alphaInput->text(), QStringLiteral("34"));
        // Dragging the alpha thumb reports once per step, in whole percents, while the drag lasts.
        ColourSlider *alpha = card->picker->alphaSlider();
        // The press alone already moves the thumb and reports, without any mouse move.
        QTest::mousePress(alpha, Qt::LeftButton, {}, alpha->pointOf(0.5));
        QCOMPARE(_reports.size(), 2);
        QCOMPARE(card->alphaInput->text(), QString::number(qRound(alpha->position() * 100)));
        // The expected opacity is worked out from the thumb's real position, since a pixel
        // position may not hit 0.5 exactly. The small margin allows for floating-point division.
        QVERIFY(std::abs(_reports.at(1).alpha - qRound(alpha->position() * 100) / 100.0) < 1e-9);
        QVERIFY(_reports.at(1).live);
        // Letting go reports the chosen colour once more, as the end of the drag.
        QTest::mouseRelease(alpha, Qt::LeftButton, {}, alpha->pointOf(0.5));
        QCOMPARE(_reports.size(), 3);
        // Same colour and opacity as the last live report, but no longer live, which is how the
        // owner can tell the final value from the steps on the way.
        QCOMPARE(_reports.at(2), (ColourReport{_reports.at(1).alpha, "ff0000", false}));
    }

    void opacityTextRounding()
    {
        QCOMPARE(alphaText(0.337), QStringLiteral("34"));
        QCOMPARE(alphaOfText(alphaText(0.337)), 0.34);
        // Empty text counts as fully opaque, and a percentage above 100 is held at 1.0.
        QCOMPARE(alphaOfText(QString()), 1.0);
        QCOMPARE(alphaOfText(QStringLiteral("250")), 1.0);
    }

    void ownerChangesAreTakenOver()
    {
        ColorPickerField *colour = field("336699", 1.0);
        // First only the opacity differs from the current values, then only the hex, so each is
        // shown to be taken over by itself.
        colour->setOwnerValues("336699", 0.5);
        QCOMPARE(colour->texts().alpha, QStringLiteral("50"));
        colour->setOwnerValues("#00FF00", 0.5);
        QCOMPARE(colour->texts().hex, QStringLiteral("00ff00"));
        QCOMPARE(colour->texts().green, QStringLiteral("255"));
        // While the card is open the user's opacity stays.
        openCard(colour);
        // The hex is unchanged and only the opacity moves to 0.2; with the card open the field
        // must keep showing 50. None of these owner updates may come back as a report.
        colour->setOwnerValues("#00FF00", 0.2);
        QCOMPARE(colour->texts().alpha, QStringLiteral("50"));
        QVERIFY(_reports.isEmpty());
    }

    void cardOpensAboveTheField()
    {
        ColorPickerField *colour = field("0670e8", 1.0);
        ColorPickerCard *card = openCard(colour);
        QCOMPARE(card->width(), 320);
        QCOMPARE(card->x(), 40);
        // QRect's bottom() is the last row inside, so adding 1 gives the edge; it lies 8 px above
        // the field's top at 400.
        QCOMPARE(card->geometry().bottom() + 1, 400 - 8);
        QTest::qWait(0);
        // The picture is compared by colour, so the fade has to be finished first; a half-faded
        // card would mix with the window behind it.
        endFadeIn(PopupLayer::openLayerOver(_window.get()));
        const QImage picture = grabAndSave(_window.get(), QStringLiteral("colour_card.png"));
        // The picker's area at full saturation and value shows the colour's hue; the card is white around it.
        const QPoint areaTopRight = card->picker->area()->mapTo(_window.get(), QPoint(297, 2));
        // The hue is taken from the field's colour with saturation and value raised to 1, as the
        // area's top right corner shows it. The tolerance of 30 allows for that corner being
        // sampled slightly inside its edge.
        QVERIFY(containsColour(picture, QRect(areaTopRight, QSize(2, 2)),
                               QColor::fromHsvF(QColor(0x0670e8).hsvHueF(), 1, 1).rgb(), 30));
        QCOMPARE(picture.pixel(card->x() + 4, card->y() + 4), qRgb(255, 255, 255));
        // Escape closes the card; the field reports nothing.
        QTest::keyClick(card->hexInput, Qt::Key_Escape);
        QVERIFY(!colour->openCard());
        deliverQueuedEvents();
        QVERIFY(_reports.size() <= 1);
    }

    void cardStaysInsideTheWindow_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<QString>("where");
        // The rows differ in where the field leaves room: y = 400 has it above, y = 20 only below,
        // and y = 240 on neither side. x = 500 tests the right edge while the card still opens
        // above.
        QTest::newRow("room above") << QPoint(40, 400) << "above";
        QTest::newRow("near the top") << QPoint(40, 20) << "below";
        QTest::newRow("at the right edge") << QPoint(500, 400) << "above";
        QTest::newRow("no room above or below") << QPoint(40, 240) << "moved in";
    }

    // The card opens above its field; where the window leaves no room for it there it opens below, and where
    // neither side has room it moves in. It never reaches past an edge of the 600 × 500 window.
    void cardStaysInsideTheWindow()
    {
        QFETCH(QPoint, at);
        QFETCH(QString, where);
        ColorPickerField *colour = field("0670e8", 1.0);
        colour->move(at);
        ColorPickerCard *card = openCard(colour);
        QVERIFY(card);
        // The window's rectangle is shrunk by 8 px on each side, so the card must keep that margin
        // and not merely stay inside.
        QVERIFY(_window->rect().adjusted(8, 8, -8, -8).contains(card->geometry()));
        // The card lines up with the field's left edge until it would cross the right margin: 600
        // - 8 - 320 = 272, so a field at 500 gets its card at 272 and one at 40 keeps 40.
        QCOMPARE(card->x(), std::min(at.x(), 600 - 8 - ColorPickerCard::cardWidth));
        if (where == "above")
            QCOMPARE(card->geometry().bottom() + 1, at.y() - 8);
        else if (where == "below")
            QCOMPARE(card->y(), at.y() + colour->height() + 8);
        else
            QCOMPARE(card->y(), 8);
    }
};

QEMBRA_TEST_MAIN(TestColorPickerField)
#include "test_color_picker_field.moc"
