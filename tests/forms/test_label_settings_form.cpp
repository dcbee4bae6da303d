/*
 * Drives a LabelSettingsForm inside a host window and checks what its fields show and which label
 * maps it hands out. Edits made in the form arrive in _changes, and maps re-emitted after a pan of
 * the canvas view arrive in _syncs, so a test acts on a widget and then reads the last entry of a
 * list. Time comes from a FakeTimerScheduler: the report of a new label, the delay after a pan and
 * a hint's tooltip happen when a test calls advance(). init() builds timers, window and empty
 * lists afresh, and cleanup() takes them down in the reverse order.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/pointer.h"
#include "support/test_main.h"
#include "support/wrapped_lines.h"

#include "forms/color_picker_field.h"
#include "forms/fade_dropdown.h"
#include "forms/form_number_input.h"
#include "forms/hint_icon.h"
#include "forms/label_settings_form.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"
#include "services/file_picker_helper.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QtTest>

// Qt Test calls init() before and cleanup() after each test slot, and does so once per row where a
// slot of the same name plus _data supplies rows. A helper without parameters must stay out of the
// private slots, or it would run as a test itself.
class TestLabelSettingsForm : public QObject {
    Q_OBJECT
private:
    // Parent of the forms under test, so resetting it deletes them; the pointers that form()
    // returns are not owned by the tests.
    std::unique_ptr<QWidget> _window;
    std::unique_ptr<FakeTimerScheduler> _timers;
    // Built from *_timers, so it has to be made after the scheduler and reset before it.
    std::unique_ptr<ScopedProgramTimers> _scopedTimers;
    // Maps from the form's first callback, oldest first: the user's edits and the first report of
    // a new label.
    QList<Json> _changes;
    // Maps from the second callback, which fires after the view has moved; kept apart so that a
    // test can tell a pan from an edit.
    QList<Json> _syncs;
    // The form gets the address of this holder, not a copy, so a later setView() reaches a form
    // that is already open.
    StateHolder<LabelCanvasState> _view;

    // Builds a form as a child of _window, as tall as the window and by default 250 px wide.
    // Passing false for withView hands the form a null view pointer. Both callbacks capture this
    // and append to the lists, so the lists hold whatever the form reported since init().
    LabelSettingsForm *form(const std::string &json, bool showName = false, bool withView = true,
                            LabelFormLayout layout = LabelFormLayout::singleColumn, int width = 250)
    {
        auto *made = new LabelSettingsForm(
            std::make_shared<const Json>(decodeLabelJson(json)), [this](const Json &map) { _changes.append(map); },
            [this](const Json &map) { _syncs.append(map); }, showName, layout, withView ? &_view : nullptr,
            _window.get());
        made->setGeometry(0, 0, width, _window->height());
        made->show();
        return made;
    }

    // Takes the pan in millimetres and fills in the pixel pan at 15 px per millimetre with scale
    // 1.0: setView(3, 1) stores 45 and 15 px beside 3 and 1 mm.
    void setView(double panXmm, double panYmm) { _view.set({panXmm * 15, panYmm * 15, panXmm, panYmm, 1.0}); }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        // The fake scheduler is installed before any form exists, so that timers started by a form
        // are already under the test's control.
        _timers = std::make_unique<FakeTimerScheduler>();
        _scopedTimers = std::make_unique<ScopedProgramTimers>(*_timers);
        _window = showHostWindow(QSize(640, 760));
        QVERIFY(_window);
        _changes.clear();
        _syncs.clear();
        _view.set({});
    }

    void cleanup()
    {
        // The window goes first: its forms are destroyed while the fake scheduler they may have
        // timers on is still alive.
        _window.reset();
        _scopedTimers.reset();
        _timers.reset();
    }

    // An empty map stands for a new label. The form fills in the defaults and reports them once,
    // not from its constructor but when the scheduler next runs; another second brings no second
    // report. The comparison is on the encoded text, so the order of the keys counts as well as
    // the values. "name" is part of it because showName is true here.
    void newLabelReportsAWholeMapAfterItsFirstFrame()
    {
        form("{}", true, false, LabelFormLayout::twoColumn);
        QVERIFY(_changes.isEmpty());
        _timers->advance(0);
        QCOMPARE(_changes.size(), 1);
        QCOMPARE(toQString(encodeLabelJson(_changes.at(0))),
                 QStringLiteral(R"({"width":40.0,"height":30.0,"paper":"gap","sizePreset":"40x30mm","columns":1,)"
                                R"("columnSpacing":1,"hOffset":0.0,"vOffset":0.0,"panX":0.0,"panY":0.0,"panX_mm":0.0,)"
                                R"("panY_mm":0.0,"scale":1.0,"bgColor":"ffffff","bgAlpha":1.0,"bgImagePath":null,)"
                                R"("shape":0,"name":"","elements":[]})"));
        _timers->advance(1000);
        QCOMPARE(_changes.size(), 1);
    }

    // An edit changes the map in place rather than building a new one: "elements" stays the first
    // key and the unrelated "title" survives. Values are normalised on the way, as the stored
    // paper "黑标纸" is reported as "black". Since showName is false, no "name" key is added.
    void reportKeepsTheMapsOrderAndOtherKeys()
    {
        LabelSettingsForm *settings =
            form(R"({"elements":[{"id":"a","type":"text"}],"title":"T","width":60,"paper":"黑标纸"})");
        QCOMPARE(settings->paperDropdown()->displayLabel(), QStringLiteral("Black mark paper"));
        QTest::mouseClick(settings->shapeButton(2), Qt::LeftButton);
        QCOMPARE(_changes.size(), 1);
        const Json &report = _changes.at(0);
        QCOMPARE(report.begin().key(), std::string("elements"));
        QCOMPARE(report["elements"][0]["id"], Json("a"));
        QCOMPARE(report["title"], Json("T"));
        QCOMPARE(report["width"], Json(60.0));
        QCOMPARE(report["paper"], Json("black"));
        QCOMPARE(report["shape"], Json(2));
        QVERIFY(!report.contains("name"));
        // Tapping the chosen shape again is one more report.
        QTest::mouseClick(settings->shapeButton(2), Qt::LeftButton);
        QCOMPARE(_changes.size(), 2);
    }

    // The preset name ends in "mm" when the size is a known preset and is plain width x height
    // otherwise: 50 and 120 give "50x120mm", 45 and 30 give "45x30". A typed 5 is raised to the
    // minimum of 10 before the name is made, hence "10x30".
    void typedSizeNamesItsPreset_data()
    {
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<QString>("preset");
        QTest::newRow("a preset") << "50"
                                  << "120"
                                  << "50x120mm";
        QTest::newRow("no preset") << "45"
                                   << "30"
                                   << "45x30";
        QTest::newRow("clamped to 10") << "5"
                                       << "30"
                                       << "10x30";
    }

    void typedSizeNamesItsPreset()
    {
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(QString, preset);
        LabelSettingsForm *settings = form("{}");
        // The height goes in first and the width second, so the last report carries both new
        // sides.
        typeInto(settings->heightInput()->input(), height);
        typeInto(settings->widthInput()->input(), width);
        QCOMPARE(_changes.last()["sizePreset"], Json(toStdString(preset)));
        QCOMPARE(settings->sizeDropdown()->value(), preset);
    }

    // An empty width means two things. While the field is still being edited the report falls back
    // to the default 40, but on leaving, the field is filled with the minimum 10 and that is
    // reported.
    void widthFieldRules()
    {
        LabelSettingsForm *settings = form(R"({"width":50.0})");
        QLineEdit *width = settings->widthInput()->input();
        typeInto(width, "");
        QCOMPARE(_changes.last()["width"], Json(40.0));
        // The letter is dropped and the digits around it are kept, so 1, x, 2 gives 12.
        QTest::keyClicks(width, "1x2");
        QCOMPARE(width->text(), QStringLiteral("12"));
        typeInto(width, "");
        leave(settings->heightInput()->input());
        QCOMPARE(width->text(), QStringLiteral("10"));
        QCOMPARE(_changes.last()["width"], Json(10.0));
        QTest::mouseClick(settings->widthInput()->downArrow(), Qt::LeftButton);
        QCOMPARE(width->text(), QStringLiteral("10")); // the down arrow stops at the minimum
        QTest::mouseClick(settings->widthInput()->upArrow(), Qt::LeftButton);
        QCOMPARE(width->text(), QStringLiteral("11"));
        QCOMPARE(_changes.last()["width"], Json(11.0));
    }

    // The form writes no side the user did not touch: a stored 45.5 mm shows 46, and a change of the columns keeps
    // 45.5 (and the stored preset); typing the width writes the width alone, whole.
    void aSideTheUserDidNotTouchStaysAsStored()
    {
        LabelSettingsForm *settings = form(R"({"width":45.5,"height":30.25,"sizePreset":"45x30"})");
        QCOMPARE(settings->widthInput()->text(), QStringLiteral("46"));
        QTest::mouseClick(settings->columnsInput()->upArrow(), Qt::LeftButton);
        QCOMPARE(_changes.last()["columns"], Json(2));
        QCOMPARE(_changes.last()["width"], Json(45.5));
        QCOMPARE(_changes.last()["height"], Json(30.25));
        QCOMPARE(_changes.last()["sizePreset"], Json("45x30"));
        typeInto(settings->widthInput()->input(), "50");
        QCOMPARE(_changes.last()["width"], Json(50.0));
        QCOMPARE(_changes.last()["height"], Json(30.25));
        // The name is made from whole millimetres, so the height 30.25 appears as 30 in it while
        // the stored height keeps its fraction.
        QCOMPARE(_changes.last()["sizePreset"], Json("50x30"));
    }

    // Picking a preset works the other way round from typing: the name is chosen and both number
    // fields follow it.
    void presetPickSetsTheSize()
    {
        LabelSettingsForm *settings = form("{}");
        pickFromDropdown(settings->sizeDropdown(), "50x90mm");
        QCOMPARE(settings->widthInput()->text(), QStringLiteral("50"));
        QCOMPARE(settings->heightInput()->text(), QStringLiteral("90"));
        QCOMPARE(_changes.last()["sizePreset"], Json("50x90mm"));
        QCOMPARE(_changes.last()["height"], Json(90.0));
    }

    // Columns and spacing are whole numbers, and a fraction is cut off, not rounded: 2.7 shows as
    // 2, whereas a width of 45.5 shows as 46.
    void columnsShowWhatTheModelReads()
    {
        LabelSettingsForm *settings = form(R"({"columns":2.0,"columnSpacing":2.7})");
        QCOMPARE(settings->columnsInput()->text(), QStringLiteral("2"));
        QCOMPARE(settings->columnSpacingInput()->text(), QStringLiteral("2"));
        QVERIFY(!settings->columnSpacingInput()->isDisabledLook());
        QTest::mouseClick(settings->shapeButton(0), Qt::LeftButton);
        QCOMPARE(_changes.last()["columns"], Json(2));
        // A JSON 2.0 compares equal to 2, so the comparison above would pass for either; the type
        // needs its own check.
        QVERIFY(_changes.last()["columns"].is_number_integer());
        QCOMPARE(_changes.last()["columnSpacing"], Json(2));
        // One column disables the spacing, which is still reported.
        QTest::mouseClick(settings->columnsInput()->downArrow(), Qt::LeftButton);
        QCOMPARE(_changes.last()["columns"], Json(1));
        QVERIFY(settings->columnSpacingInput()->isDisabledLook());
        QCOMPARE(_changes.last()["columnSpacing"], Json(2));
        // A typed 0 is reported as 1 at once, but the field's own text is put right on leaving,
        // which is why the text is checked after leave().
        typeInto(settings->columnsInput()->input(), "0");
        QCOMPARE(_changes.last()["columns"], Json(1));
        leave(settings->widthInput()->input());
        QCOMPARE(settings->columnsInput()->text(), QStringLiteral("1"));
    }

    // The offset fields show the stored offset plus the view's pan in millimetres, and typing
    // subtracts the pan again. With a pan of 5 and a stored 2 the field shows 7.00, and typing 10
    // reports 10 - 5 = 5.
    void offsetsShowTheViewsPan()
    {
        setView(5, 0);
        LabelSettingsForm *settings = form(R"({"hOffset":2.0,"vOffset":-1.5})");
        QCOMPARE(settings->hOffsetInput()->text(), QStringLiteral("7.00"));
        QCOMPARE(settings->vOffsetInput()->text(), QStringLiteral("-1.50"));
        typeInto(settings->hOffsetInput()->input(), "10");
        QCOMPARE(_changes.last()["hOffset"], Json(5.0));
        // The limit applies to the stored value, not to the shown one: -1000 - 5 = -1005 is held
        // at -1000, which then shows as -1000 + 5 = -995.00.
        typeInto(settings->hOffsetInput()->input(), "-1000");
        // The field has to lose focus before setLabelData(), because a field being typed in keeps
        // its text.
        leave(settings->widthInput()->input());
        QCOMPARE(_changes.last()["hOffset"], Json(-1000.0));
        settings->setLabelData(std::make_shared<const Json>(_changes.last()));
        QCOMPARE(settings->hOffsetInput()->text(), QStringLiteral("-995.00"));
        // Only digits, one point and a leading minus get in.
        typeInto(settings->vOffsetInput()->input(), "-1.2.3a");
        QCOMPARE(settings->vOffsetInput()->text(), QStringLiteral("-1.23"));
    }

    // A pan updates the shown offsets at once but is reported 200 ms after the last change. The
    // second setView() restarts the wait: 150 + 199 = 349 ms after the first change there is still
    // no report, and one more millisecond brings exactly one. It goes to _syncs and leaves hOffset
    // at 2, since the pan is stored under its own keys.
    void viewChangesReEmitOnceAfterTheLast()
    {
        LabelSettingsForm *settings = form(R"({"hOffset":2.0})");
        setView(1, 0);
        _timers->advance(150);
        setView(3, 1);
        QCOMPARE(settings->hOffsetInput()->text(), QStringLiteral("5.00"));
        _timers->advance(199);
        QVERIFY(_syncs.isEmpty());
        _timers->advance(1);
        QCOMPARE(_syncs.size(), 1);
        QVERIFY(_changes.isEmpty());
        QCOMPARE(_syncs.at(0)["panX_mm"], Json(3.0));
        QCOMPARE(_syncs.at(0)["panY"], Json(15.0));
        QCOMPARE(_syncs.at(0)["hOffset"], Json(2.0));
        _timers->advance(1000);
        QCOMPARE(_syncs.size(), 1);
    }

    void outsideChangesAreReadAgain()
    {
        LabelSettingsForm *settings = form(R"({"width":40.0,"columns":1,"bgColor":"ffffff","bgAlpha":1.0})");
        typeInto(settings->widthInput()->input(), "50");
        leave(settings->heightInput()->input());
        // The form first gets its own report back, so 50 is the current width that the older map
        // below has to replace.
        settings->setLabelData(std::make_shared<const Json>(_changes.last()));
        // An undo hands back the older map: the width the user left shows it, and the next pick keeps it.
        Json undone = _changes.last();
        undone["width"] = 40.0;
        undone["columns"] = 3;
        undone["bgAlpha"] = 0.5;
        undone["bgColor"] = "00ff00";
        settings->setLabelData(std::make_shared<const Json>(undone));
        QCOMPARE(settings->widthInput()->text(), QStringLiteral("40"));
        QCOMPARE(settings->columnsInput()->text(), QStringLiteral("3"));
        QCOMPARE(settings->colourField()->texts().alpha, QStringLiteral("50"));
        QCOMPARE(settings->colourField()->texts().hex, QStringLiteral("00ff00"));
        pickFromDropdown(settings->paperDropdown(), "Black mark paper");
        QCOMPARE(_changes.last()["width"], Json(40.0));
        QCOMPARE(_changes.last()["columns"], Json(3));
        QCOMPARE(_changes.last()["bgAlpha"], Json(0.5));
        QCOMPARE(_changes.last()["paper"], Json("black"));
        // A field being typed in keeps its text.
        typeInto(settings->heightInput()->input(), "33");
        undone["height"] = 80.0;
        settings->setLabelData(std::make_shared<const Json>(undone));
        QCOMPARE(settings->heightInput()->text(), QStringLiteral("33"));
    }

    // The image button has two roles: without a picture it opens a file dialog, and with one it
    // clears bgImagePath to null. Two scripted answers, a cancel and a path, therefore serve three
    // clicks.
    void backgroundPictureAndColour()
    {
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // A raw view of the object that FilePickerHelper takes over with the move below; do not
        // use it after the native dialogs are put back.
        ScriptedDialogs *scripted = dialogs.get();
        scripted->answers = {std::nullopt, QStringLiteral("/tmp/bg.png")};
        FilePickerHelper::setDialogs(std::move(dialogs));
        LabelSettingsForm *settings = form("{}");
        QTest::mouseClick(settings->imageButton(), Qt::LeftButton);
        QVERIFY(_changes.isEmpty()); // a cancelled dialog changes nothing
        QCOMPARE(scripted->titles().value(0), QStringLiteral("Choose a background picture"));
        QTest::mouseClick(settings->imageButton(), Qt::LeftButton);
        QCOMPARE(_changes.last()["bgImagePath"], Json("/tmp/bg.png"));
        QTest::mouseClick(settings->imageButton(), Qt::LeftButton);
        QVERIFY(_changes.last()["bgImagePath"].is_null());
        FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());

        QTest::mouseClick(settings->colourField(), Qt::LeftButton);
        ColorPickerCard *card = settings->colourField()->openCard();
        typeInto(card->alphaInput, "40");
        // Moving on to the hex field ends the alpha edit. 40 percent is reported as 0.4, and the
        // colour, which was not touched, stays ffffff.
        card->hexInput->setFocus(Qt::TabFocusReason);
        QCOMPARE(_changes.last()["bgAlpha"], Json(0.4));
        QCOMPARE(_changes.last()["bgColor"], Json("ffffff"));
    }

    // The tooltip appears 1000 ms after the pointer enters the icon and is gone 10000 ms later. It
    // has to stay at least 8 px away from the sides of the 640 px window.
    void hintShowsAfterASecondForTenSeconds()
    {
        form("{}");
        HintIcon *hint = _window->findChildren<HintIcon *>().at(0);
        QVERIFY(hoverOver(hint, QPoint(7, 7)));
        _timers->advance(999);
        QVERIFY(!hint->tooltip());
        _timers->advance(1);
        QLabel *tip = hint->tooltip();
        QVERIFY(tip && tip->isVisible());
        QCOMPARE(
            tip->text(),
            QStringLiteral("Gap paper has gaps between labels; black mark paper has a black mark after each label."));
        QVERIFY(tip->geometry().right() <= 640 - 8);
        QVERIFY(tip->x() >= 8);
        _timers->advance(10000);
        deliverQueuedEvents();
        QVERIFY(!hint->tooltip());
    }

    // In Chinese the column spacing's hint wraps at its tooltip's width between words only: 两列 and 间距 stay whole.
    void theColumnSpacingHintKeepsItsWordsWhole()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("zh"));
        form("{}");
        QLabel *tip = nullptr;
        // The hints are told apart by their text, so each is hovered in turn until one mentions
        // 两列. remove() works on the copy that text() returns and leaves the label's joiners in
        // place.
        for (HintIcon *hint : _window->findChildren<HintIcon *>()) {
            QVERIFY(hoverOver(hint, QPoint(7, 7)));
            _timers->advance(HintIcon::showAfterMs);
            // The shown text holds the invisible joiners that keep words whole.
            if (hint->tooltip() && hint->tooltip()->text().remove(QChar(0x2060)).contains(QStringLiteral("两列"))) {
                tip = hint->tooltip();
                break;
            }
        }
        // English comes back before the checks below, because a failing QVERIFY returns from the
        // slot at once and the tests after it would then run in Chinese.
        loadEnglishTranslations();
        QVERIFY(tip && tip->isVisible());
        const QStringList lines = wrappedLines(tip->text(), tip->font(), tip->contentsRect().width());
        // With a single line the loop below would compare nothing, so the text must really wrap.
        QVERIFY2(lines.size() > 1, qPrintable(lines.join(QLatin1Char('|'))));
        for (qsizetype i = 1; i < lines.size(); ++i) {
            // Joins the last character of a line to the first of the next. A line ending in 两
            // followed by one starting with 列 gives 两列, which means the word was split.
            const QString across = lines[i - 1].right(1) + lines[i].left(1);
            for (const QString &word : {QStringLiteral("两列"), QStringLiteral("间距"), QStringLiteral("毫米")})
                QVERIFY2(across != word, qPrintable(lines.join(QLatin1Char('|'))));
        }
    }

    // The tooltip in these rows is 200 x 60 in a 640 x 760 window, with a margin of 8. It normally
    // starts at the icon's lower right corner. At the right edge 594 + 200 passes 632, so x
    // becomes 432; at the bottom 714 + 60 passes 752, so the tooltip goes above that corner, to
    // 654. Above and left of the window both coordinates are raised to 8.
    void hintTooltipPlacement_data()
    {
        QTest::addColumn<QRect>("icon");
        QTest::addColumn<QPoint>("expected");
        QTest::newRow("lower right of the icon") << QRect(100, 100, 14, 14) << QPoint(114, 114);
        QTest::newRow("right edge") << QRect(580, 100, 14, 14) << QPoint(640 - 8 - 200, 114);
        QTest::newRow("bottom edge goes up") << QRect(100, 700, 14, 14) << QPoint(114, 714 - 60);
        QTest::newRow("top left stays inside") << QRect(-30, -30, 14, 14) << QPoint(8, 8);
    }

    void hintTooltipPlacement()
    {
        QFETCH(QRect, icon);
        QFETCH(QPoint, expected);
        QCOMPARE(hintTooltipPosition(icon, QSize(200, 60), QSize(640, 760)), expected);
    }

    void formPictures_data()
    {
        QTest::addColumn<int>("layout");
        // The layout travels as an int and is cast back in the test.
        QTest::newRow("one column") << int(LabelFormLayout::singleColumn);
        QTest::newRow("two columns") << int(LabelFormLayout::twoColumn);
    }

    void formPictures()
    {
        QFETCH(int, layout);
        const auto formLayout = LabelFormLayout(layout);
        LabelSettingsForm *settings = form(R"({"shape":1,"columns":2,"bgColor":"0670e8"})",
                                           formLayout == LabelFormLayout::twoColumn, true, formLayout);
        // Lets pending events run, so that the layout is settled before the picture is taken and
        // positions are read.
        QTest::qWait(0);
        QImage picture = grabAndSave(settings, formLayout == LabelFormLayout::singleColumn ? "form_one_column.png"
                                                                                           : "form_two_columns.png");
        QCOMPARE(picture.width(), 250);
        // The fields are nested deeper in the form, so their rectangles are mapped to the form's
        // coordinates, which are also those of the grabbed picture. The result depends on the
        // scroll position at the time of the call.
        const auto inForm = [settings](QWidget *w) { return QRect(w->mapTo(settings, QPoint(0, 0)), w->size()); };
        // Width and height side by side in two columns, one above the other in one.
        const QRect width = inForm(settings->widthInput());
        const QRect height = inForm(settings->heightInput());
        if (formLayout == LabelFormLayout::twoColumn) {
            QCOMPARE(width.y(), height.y());
            // QRect::right() is the last pixel inside the rectangle, so the extra 1 gives the true
            // gap: 12 px between the fields.
            QCOMPARE(height.x() - width.right() - 1, 12);
            QCOMPARE(width.x(), 16);
        } else {
            QVERIFY(height.y() > width.bottom());
            QCOMPARE(width.x(), 16);
            QCOMPARE(width.width(), 250 - 16 - 24);
        }
        // The chosen corner shape has a blue border; the colour field shows the colour's digits.
        if (formLayout == LabelFormLayout::twoColumn) {
            // Two columns do not fit 250 px: the form scrolls sideways to the corner shapes.
            auto *scroll = settings->findChild<QScrollArea *>();
            QVERIFY(scroll->horizontalScrollBar()->isVisible());
            scroll->horizontalScrollBar()->setValue(scroll->horizontalScrollBar()->maximum());
            QTest::qWait(0);
        }
        // Measured after the scrolling above, and the picture is grabbed again for the same
        // reason.
        const QRect chosen = inForm(settings->shapeButton(1));
        QVERIFY(chosen.bottom() < 760 && chosen.right() < 250);
        picture = settings->grab().toImage();
        // Looks at a patch 3 px wide on the button's left edge at half height, where the border
        // runs. The unchosen shape 0 is sampled at the same height and must not show the blue.
        QVERIFY(containsColour(picture, QRect(chosen.x(), chosen.center().y() - 2, 3, 4), 0xFF0670E8, 40));
        QVERIFY(!containsColour(picture, QRect(inForm(settings->shapeButton(0)).x(), chosen.center().y() - 2, 3, 4),
                                0xFF0670E8, 40));
        QCOMPARE(settings->colourField()->texts().hex, QStringLiteral("0670e8"));
        if (formLayout == LabelFormLayout::singleColumn) {
            const QRect colour = inForm(settings->colourField());
            // Near its right end the field is white although the label's colour is blue. The OR
            // forces the alpha byte to opaque, as qRgb() yields it.
            QCOMPARE(picture.pixel(colour.right() - 4, colour.center().y()) | 0xFF000000, qRgb(255, 255, 255));
        }
    }
};

// The class with Q_OBJECT is declared in this .cpp, so its generated .moc has to be included here
// after the class, or its meta-object code would be missing at link time.
QEMBRA_TEST_MAIN(TestLabelSettingsForm)
#include "test_label_settings_form.moc"
