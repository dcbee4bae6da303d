/*
 * Drives an ImageLabelSettingsForm with mouse events and watches the three ways its changes leave
 * it: live values published through the shared holder during a drag, one commit of all three
 * adjustments on release, and patches that change the stored map. The fixture plays the owner: it
 * applies a patch to a copy of the stored map and hands the result back to the form. Time stands
 * still until a test advances the fake timers, so the moment between a commit and the clearing of
 * the holder can be checked. The last test joins the form to a real canvas through that same
 * holder.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/pictures.h"
#include "support/test_main.h"

#include "canvas/label_preview_widget.h"
#include "forms/image_filter_preset_grid.h"
#include "forms/image_label_settings_form.h"
#include "forms/pivot_slider.h"
#include "platform/timer_scheduler.h"
#include "services/file_picker_helper.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

namespace {

using Adjustment = ImageLabelSettingsForm::Adjustment;
using LiveThumbHolder = ImageLabelSettingsForm::LiveThumbHolder;

// The defaulted comparison is exact on doubles. That suits clicks on quarters of the track and
// values passed through from the map; where a dragged value may carry a rounding error, the tests
// use qFuzzyCompare on the single field instead.
struct Commit {
    double b, c, s;
    bool operator==(const Commit &) const = default;
};

// The form is made as wide as it takes for each slider to be 214 px wide: 200 px of track from x 7 to x 207.
constexpr int sliderWidth = 214;
constexpr int formHeight = 900;

} // namespace

class TestImageLabelSettingsForm : public QObject {
    Q_OBJECT
private:
    // Parent of the form, so resetting it destroys the form too. The form's raw pointer must be
    // set to null along with it.
    std::unique_ptr<QWidget> _window;
    std::unique_ptr<FakeTimerScheduler> _timers;
    std::unique_ptr<ScopedProgramTimers> _installed;
    std::unique_ptr<LiveThumbHolder> _holder;
    // One entry per change signal of the holder, in order. Clearing the holder is also a change
    // and adds an empty optional, so sizes are compared before the timers are advanced.
    QList<std::optional<ImageBcsLiveThumb>> _published;
    QList<Commit> _commits;
    Json _stored; // what the owner stored from the patches
    ImageLabelSettingsForm *_form = nullptr;
    // A test sets this to false before it calls form() to get a form whose onPatch is left unset.
    bool _withPatch = true;

    // Builds and shows the form for the given map. Commits are just recorded and not written to
    // _stored, so after a drag the form has to keep its new value by itself; patches do reach
    // _stored and come back through setElement. Only one form may exist at a time, because the
    // patch callback and the helpers below go through _form.
    ImageLabelSettingsForm *form(const char *json)
    {
        _stored = decodeLabelJson(json);
        ImageLabelSettingsForm::Reports reports;
        reports.onBcsCommitted = [this](double b, double c, double s) { _commits.append({b, c, s}); };
        if (_withPatch) {
            // As the panel does: the mutator changes a copy, which comes back as a new map.
            reports.onPatch = [this](const ImageLabelSettingsForm::Mutator &mutate) {
                Json copy = _stored;
                mutate(copy);
                _stored = copy;
                // _form is null while the constructor runs and after a test has deleted the form.
                // A patch reported then still reaches _stored but is not sent to a form.
                if (_form)
                    _form->setElement(std::make_shared<const Json>(copy));
            };
        }
        _form = new ImageLabelSettingsForm(std::make_shared<const Json>(_stored),
                                           QString::fromStdString(_stored.value("id", std::string())), *_holder,
                                           reports, _window.get());
        _form->setGeometry(0, 0, 334, formHeight);
        _form->show();
        // Widens the form by what the slider lacks. If the slider were 200 px wide in the 334 px
        // form, the form would become 334 + 214 - 200 = 348 px. This relies on the slider taking
        // up all the extra width, which the click test confirms by comparing the slider's width
        // with sliderWidth.
        _form->resize(_form->width() + sliderWidth - _form->slider(Adjustment::brightness)->width(), formHeight);
        deliverQueuedEvents();
        return _form;
    }

    _PivotSlider *slider(Adjustment adjustment) const { return _form->slider(adjustment); }
    QString readout(Adjustment adjustment) const { return _form->readout(adjustment)->text(); }
    // A point at half the slider's height; x counts from the slider's left edge. With 7 px of
    // margin and 200 px of track, x 107 stands for (107 - 7) / 200 = 0.5.
    static QPoint at(int x) { return QPoint(x, _PivotSlider::controlHeight / 2); }

    void press(Adjustment adjustment, int x) { QTest::mousePress(slider(adjustment), Qt::LeftButton, {}, at(x)); }
    void moveTo(Adjustment adjustment, int x) { QTest::mouseMove(slider(adjustment), at(x)); }
    void release(Adjustment adjustment, int x) { QTest::mouseRelease(slider(adjustment), Qt::LeftButton, {}, at(x)); }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    // The fake timers are installed before a form exists, so that a delay the form asks for lands
    // in them and not in real time. The holder has to be there first as well, since form() passes
    // it on by reference.
    void init()
    {
        _timers = std::make_unique<FakeTimerScheduler>();
        _installed = std::make_unique<ScopedProgramTimers>(*_timers);
        _holder = std::make_unique<LiveThumbHolder>();
        _published.clear();
        // Records the holder's value at the moment of the signal; reading it later would show just
        // the last one.
        connect(_holder.get(), &ObservableBase::changed, this, [this] { _published.append(_holder->value()); });
        _commits.clear();
        _withPatch = true;
        _form = nullptr;
        _window = showHostWindow(QSize(400, formHeight));
    }

    // Takes things down in the reverse order of their use. The window goes first because it
    // destroys the form, and a form that is destroyed in the middle of a drag clears the holder,
    // which must therefore still exist. The fake scheduler goes last because _installed was made
    // from a reference to it.
    void cleanup()
    {
        _window.reset();
        _form = nullptr;
        _holder.reset();
        _installed.reset();
        _timers.reset();
        // Scripted dialogs set by one test would otherwise stay in place for the tests after it.
        FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());
    }

    void readoutsShowStoredValuesFromMinusToPlusHundred_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QStringList>("readouts");
        QTest::newRow("absent") << "{}" << QStringList{"0", "0", "0"};
        // A stored value v from 0 to 1 is shown as v * 200 - 100. So 0.75 gives 50, 0.2475 gives
        // -50.5 and shows -51, and 0.0025 gives -99.5 and shows -100: these negative halves are
        // rounded away from zero.
        QTest::newRow("three quarters, half way down, the bottom edge")
            << R"({"imageBrightness":0.75,"imageContrast":0.2475,"imageSaturation":0.0025})"
            << QStringList{"50", "-51", "-100"};
        // Values outside 0 to 1 are shown as the nearer end: 1.7 as 100 and, in the next row, -3
        // as -100. A null counts as absent and shows the neutral 0.
        QTest::newRow("ends and beyond") << R"({"imageBrightness":1,"imageContrast":0,"imageSaturation":1.7})"
                                         << QStringList{"100", "-100", "100"};
        QTest::newRow("below zero and null")
            << R"({"imageBrightness":-3,"imageContrast":null,"imageSaturation":0.5})" << QStringList{"-100", "0", "0"};
    }

    void readoutsShowStoredValuesFromMinusToPlusHundred()
    {
        QFETCH(QString, json);
        QFETCH(QStringList, readouts);
        form(json.toUtf8().constData());
        QCOMPARE((QStringList{readout(Adjustment::brightness), readout(Adjustment::contrast),
                              readout(Adjustment::saturation)}),
                 readouts);
    }

    // A click anywhere on the slider sets clamp((x − 7) / (w − 14)) and commits once, even when nothing moved.
    void aClickSetsTheValueUnderThePointerAndCommitsOnce_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        // x 2 lies in the margin: (2 - 7) / 200 is below zero and becomes 0. At the other end x
        // 213 gives 1.03 and becomes 1.
        QTest::newRow("left of the track") << 2 << 0.0 << "-100";
        QTest::newRow("a quarter") << 57 << 0.25 << "-50";
        // Saturation is absent from the map and so starts at 0.5, the very value under x 107. This
        // is the row in which nothing moves and a commit is still expected.
        QTest::newRow("the middle") << 107 << 0.5 << "0";
        QTest::newRow("three quarters") << 157 << 0.75 << "50";
        QTest::newRow("the right end") << 213 << 1.0 << "100";
    }

    void aClickSetsTheValueUnderThePointerAndCommitsOnce()
    {
        QFETCH(int, x);
        QFETCH(double, value);
        QFETCH(QString, shown);
        form(R"({"id":"img","imageContrast":0.3})");
        // The pixel positions in the table hold for this width alone; checking it first makes a
        // change of layout fail here and not as a puzzling wrong value.
        QCOMPARE(slider(Adjustment::saturation)->width(), sliderWidth);
        QTest::mouseClick(slider(Adjustment::saturation), Qt::LeftButton, {}, at(x));
        QCOMPARE(readout(Adjustment::saturation), shown);
        QCOMPARE(slider(Adjustment::saturation)->value(), value);
        // A commit carries all three adjustments, not just the one clicked: brightness is absent
        // and comes as 0.5, contrast comes from the map as 0.3.
        QCOMPARE(_commits, QList<Commit>{(Commit{0.5, 0.3, value})});
    }

    void aDragPublishesEachMoveCommitsOnceAndClearsAFrameLater()
    {
        form(R"({"id":"img","imageSaturation":0.25})");
        press(Adjustment::brightness, 107);
        for (const int x : {127, 147, 167})
            moveTo(Adjustment::brightness, x);
        QCOMPARE(readout(Adjustment::brightness), QStringLiteral("60"));
        // The press publishes too, although x 107 is where the slider already stood. The moves to
        // 127, 147 and 167 give 0.6, 0.7 and 0.8.
        QCOMPARE(_published.size(), 4); // the press and three moves
        const QList<double> brightnessShown{0.5, 0.6, 0.7, 0.8};
        for (int i = 0; i < _published.size(); ++i) {
            QVERIFY(_published[i].has_value());
            QCOMPARE(_published[i]->id(), QStringLiteral("img"));
            QVERIFY(qFuzzyCompare(_published[i]->brightness(), brightnessShown[i]));
            // Each published value also holds the two adjustments that are not being dragged, the
            // absent one as 0.5.
            QCOMPARE(_published[i]->contrast(), 0.5);
            QCOMPARE(_published[i]->saturation(), 0.25);
        }
        QVERIFY(_commits.isEmpty());
        release(Adjustment::brightness, 167);
        QCOMPARE(_commits.size(), 1);
        QVERIFY(qFuzzyCompare(_commits[0].b, 0.8));
        QCOMPARE(_commits[0].c, 0.5);
        QCOMPARE(_commits[0].s, 0.25);
        QVERIFY(_holder->value().has_value()); // held until the commit has been drawn
        // The clearing waits on a timer with no delay, which the fake scheduler runs when it is
        // advanced, even by 0. If the holder were cleared already on release, the old stored
        // picture could show for a moment before the commit is drawn.
        _timers->advance(0);
        QVERIFY(!_holder->value().has_value());
        QCOMPARE(_commits.size(), 1);
    }

    void removalClearsAtOnceAndNoIdPublishesNothing()
    {
        form(R"({"id":"img"})");
        press(Adjustment::contrast, 107);
        moveTo(Adjustment::contrast, 30);
        QVERIFY(_holder->value().has_value());
        // Deleting the form while the button is still down ends the drag without a commit. The
        // holder must be empty straight away, without advancing the timers, or a preview would
        // outlive the form that could end it.
        delete _form;
        _form = nullptr;
        QVERIFY(!_holder->value().has_value());
        QVERIFY(_commits.isEmpty());
        // The slider that took the press is gone, so the release goes to the window; the second
        // half then starts with the button up.
        QTest::mouseRelease(_window.get(), Qt::LeftButton);

        _published.clear();
        // The published values name their picture by id. Without an id there is nothing to name,
        // so the drag publishes nothing, yet the readout follows, (187 - 7) / 200 = 0.9 showing
        // 80, and the release still commits.
        form(R"({"imageBrightness":0.5})");
        press(Adjustment::brightness, 107);
        moveTo(Adjustment::brightness, 187);
        release(Adjustment::brightness, 187);
        QCOMPARE(readout(Adjustment::brightness), QStringLiteral("80"));
        QVERIFY(_published.isEmpty());
        QCOMPARE(_commits.size(), 1);
        _timers->advance(0);
        // The timer that would clear the holder after a commit must not add an empty value here
        // either.
        QVERIFY(_published.isEmpty());
    }

    void mapsDuringADragAreIgnoredAndAfterItOnlyRealDifferencesAreAdopted()
    {
        form(R"({"id":"img","imageBrightness":0.5})");
        press(Adjustment::brightness, 107);
        moveTo(Adjustment::brightness, 157);
        // Another change committed meanwhile brings the stored value back.
        _form->setElement(elementMap(R"({"id":"img","imageBrightness":0.5,"opacity":50})"));
        // The map that came in says 0.5, but the drag in progress wins: 0.75 stays on the slider
        // and 50 in the readout.
        QCOMPARE(readout(Adjustment::brightness), QStringLiteral("50"));
        QCOMPARE(slider(Adjustment::brightness)->value(), 0.75);
        release(Adjustment::brightness, 157);

        // Arrivals are applied in turn to the same form, so each starts from what the one before
        // left. 0.7500005 differs from the form's 0.75 by just 0.0000005 and is not adopted, so
        // the slider keeps exactly 0.75; 0.9 and the other picture's 0.1 are real differences and
        // are taken over.
        const struct {
            const char *json;
            double brightness;
            QString shown;
        } arrivals[] = {
            {R"({"id":"img","imageBrightness":0.7500005})", 0.75, "50"},
            {R"({"id":"img","imageBrightness":0.75,"imageContrast":0.5000011})", 0.75, "50"},
            {R"({"id":"img","imageBrightness":0.9})", 0.9, "80"},
            {R"({"id":"other","imageBrightness":0.1})", 0.1, "-80"},
        };
        for (const auto &arrival : arrivals) {
            _form->setElement(elementMap(arrival.json));
            QCOMPARE(slider(Adjustment::brightness)->value(), arrival.brightness);
            QCOMPARE(readout(Adjustment::brightness), arrival.shown);
        }
        QCOMPARE(slider(Adjustment::contrast)->value(), 0.5);
        // The one commit is that of the release. Adopting a value from a map must not commit it,
        // or owner and form would answer each other without end.
        QCOMPARE(_commits.size(), 1);
    }

    void aPresetTapTogglesItAndResetsTheOffsetsOnly()
    {
        form(R"({"id":"img","imageSimpleFilter":null,"imageBrightness":0.8,"imageContrast":0.3,
                 "imageBcsOffsetB":0.1,"imageBcsOffsetC":-0.2,"imageBcsOffsetS":0.05})");
        // Tile 4 stands for vivid. From null the first tap sets it, the second turns it off as
        // "none", and the third sets it again. Each tap depends on the patched map coming back
        // through setElement, as the form decides from the current filter.
        const QStringList expected{"vivid", "none", "vivid"};
        for (const QString &filter : expected) {
            QTest::mouseClick(_form->presetTile(4), Qt::LeftButton);
            QCOMPARE(QString::fromStdString(_stored["imageSimpleFilter"].get<std::string>()), filter);
            for (const char *offset : {"imageBcsOffsetB", "imageBcsOffsetC", "imageBcsOffsetS"}) {
                // get<double>() would read a whole number 0 as 0.0 as well, so the stored type is
                // checked on its own: the offsets must be written as reals.
                QVERIFY(_stored[offset].is_number_float());
                QCOMPARE(_stored[offset].get<double>(), 0.0);
            }
            QCOMPARE(_stored["imageBrightness"].get<double>(), 0.8);
            QCOMPARE(_stored["imageContrast"].get<double>(), 0.3);
            // An adjustment that was absent stays absent; a tap does not fill in its default.
            QVERIFY(!_stored.contains("imageSaturation"));
            for (int tile = 0; tile < 6; ++tile)
                QCOMPARE(_form->presetTile(tile)->isOn(), tile == 4 && filter == QLatin1String("vivid"));
        }
        // With vivid on, a tap on another tile goes straight to that tile's filter, without
        // passing through "none".
        QTest::mouseClick(_form->presetTile(0), Qt::LeftButton);
        QCOMPARE(_stored["imageSimpleFilter"], Json("bw"));
        QVERIFY(_form->presetTile(0)->isOn());
        QVERIFY(!_form->presetTile(4)->isOn());
    }

    void replacingThePictureResetsEverythingButGeometry_data()
    {
        QTest::addColumn<QList<std::optional<QString>>>("answers");
        QTest::addColumn<bool>("closedWhileOpen");
        QTest::addColumn<QString>("path");
        // Of the four rows just this one changes the picture. In the others the expected path is
        // the old one, which the test takes as the sign that the whole map must be untouched.
        QTest::newRow("picked") << QList<std::optional<QString>>{QStringLiteral("/tmp/new.png")} << false
                                << "/tmp/new.png";
        QTest::newRow("cancelled") << QList<std::optional<QString>>{std::nullopt} << false << "/tmp/old.png";
        QTest::newRow("empty path") << QList<std::optional<QString>>{QString()} << false << "/tmp/old.png";
        QTest::newRow("form closed meanwhile")
            << QList<std::optional<QString>>{QStringLiteral("/tmp/new.png")} << true << "/tmp/old.png";
    }

    void replacingThePictureResetsEverythingButGeometry()
    {
        QFETCH(QList<std::optional<QString>>, answers);
        QFETCH(bool, closedWhileOpen);
        QFETCH(QString, path);
        auto dialogs = std::make_unique<ScriptedDialogs>();
        // The helper takes over ownership of the dialogs, so a plain pointer is kept to read the
        // titles afterwards. It is valid until cleanup() puts other dialogs in place.
        ScriptedDialogs *scripted = dialogs.get();
        scripted->answers = answers;
        // Deletes the form while its own dialog is open. The dialog still answers with a path, and
        // that answer must not reach a form that no longer exists, nor change the stored map.
        if (closedWhileOpen)
            scripted->whileOpen = [this] {
                delete _form;
                _form = nullptr;
            };
        FilePickerHelper::setDialogs(std::move(dialogs));
        form(R"({"id":"img","x":10.0,"width":120.0,"opacity":70,"rotation":15.0,"imagePath":"/tmp/old.png",
                 "imageSimpleFilter":"film","imageBrightness":0.9,"imageContrast":0.1,"imageSaturation":0.7,
                 "imageBcsOffsetB":0.2,"imageBcsOffsetC":0.2,"imageBcsOffsetS":0.2})");
        const Json before = _stored;
        QTest::mouseClick(_form->replaceButton(), Qt::LeftButton);
        QCOMPARE(scripted->titles(), QStringList{QStringLiteral("Choose a picture")});
        QCOMPARE(QString::fromStdString(_stored["imagePath"].get<std::string>()), path);
        if (path == QLatin1String("/tmp/old.png")) {
            QCOMPARE(_stored, before);
            return;
        }
        // Starts from the map before the click, so position, width, opacity and rotation are
        // expected unchanged. The filter, the three adjustments and the three offsets go back to
        // neutral: "none", 0.5 and 0.0.
        Json expected = before;
        expected["imagePath"] = "/tmp/new.png";
        expected["imageSimpleFilter"] = "none";
        for (const char *key : {"imageBrightness", "imageContrast", "imageSaturation"})
            expected[key] = 0.5;
        for (const char *key : {"imageBcsOffsetB", "imageBcsOffsetC", "imageBcsOffsetS"})
            expected[key] = 0.0;
        QCOMPARE(encodeLabelJson(_stored), encodeLabelJson(expected));
        QCOMPARE((QStringList{readout(Adjustment::brightness), readout(Adjustment::contrast),
                              readout(Adjustment::saturation)}),
                 (QStringList{"0", "0", "0"}));
    }

    void withoutPatchesTheReplaceButtonIsOffAndTilesDoNothing()
    {
        _withPatch = false;
        form(R"({"id":"img","imageSimpleFilter":"bw"})");
        QVERIFY(!_form->replaceButton()->isEnabled());
        QTest::mouseClick(_form->presetTile(2), Qt::LeftButton);
        // The tap on tile 2 has no patch callback to go to, so the stored "bw" of tile 0 stays
        // selected; the form does not switch tiles on its own.
        QVERIFY(_form->presetTile(0)->isOn());
        QVERIFY(!_form->presetTile(2)->isOn());
    }

    void noPictureShowsGreyTilesAndNeutralReadouts()
    {
        form(R"({"id":"img","imageSimpleFilter":"chocolate"})");
        const QImage picture = grabAndSave(_form, QStringLiteral("image_form.png"));
        // The grabbed picture has to be as large as the form, since positions in the form are used
        // below to look up its pixels.
        QCOMPARE(picture.size(), QSize(_form->width(), formHeight));
        for (int tile = 0; tile < 6; ++tile) {
            ImageFilterPresetTile *shown = _form->presetTile(tile);
            // previewBox() is in the tile's own coordinates; adding the tile's position in the
            // form gives the place in the grabbed picture.
            const QRect preview = shown->previewBox().toRect().translated(shown->mapTo(_form, QPoint()));
            // Also makes sure that the pixel read next, 10 px down from the corner, lies within
            // the preview.
            QVERIFY(preview.height() > 100);
            QCOMPARE(QColor(picture.pixel(preview.topLeft() + QPoint(10, 10))), QColor(0xE8, 0xE8, 0xE8));
            QCOMPARE(shown->isOn(), tile == 1);
            QVERIFY(qAbs(double(shown->width()) / shown->height() - 0.82) < 0.01);
        }
        QCOMPARE((QStringList{readout(Adjustment::brightness), readout(Adjustment::contrast),
                              readout(Adjustment::saturation)}),
                 (QStringList{"0", "0", "0"}));
        // The sliders come after the last row of tiles, not over it.
        ImageFilterPresetTile *last = _form->presetTile(5);
        QVERIFY(slider(Adjustment::brightness)->mapTo(_form, QPoint()).y()
                > last->mapTo(_form, QPoint(0, last->height())).y());
    }

    // Two pictures on one canvas: while a slider of the first is held only the first one is drawn anew.
    void onARealCanvasOnlyTheHeldPictureChanges()
    {
        const QString grey = dataAddress(pngOfColour(QSize(40, 40), QColor(100, 100, 100)));
        Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"elements":[
            {"id":"first","type":"image","x":40.0,"y":40.0,"width":150.0,"height":150.0},
            {"id":"second","type":"image","x":300.0,"y":40.0,"width":150.0,"height":150.0}]})");
        for (Json &element : label["elements"])
            element["imagePath"] = grey.toStdString();
        // The canvas gets the same _holder as the form. It is the one link between them here, as
        // the form's commits and patches do not reach the canvas.
        StateHolder<LabelCanvasState> canvasState;
        StateHolder<ElementIdSet> selectedIds;
        LabelPreviewWidget canvas(
            std::make_shared<const Json>(label), QStringLiteral("page"), {canvasState, selectedIds, *_holder},
            [](const Json &) {}, [](const LabelCanvasState &, const LabelCanvasState &) {});
        canvas.resize(900, 600);
        canvas.show();
        QVERIFY(QTest::qWaitForWindowExposed(&canvas));
        // Colour at the centre of the 150 by 150 picture whose left edge is x: half of 150 is 75,
        // and 40 + 75 = 115 from the top. The point goes from label coordinates through the view
        // to the canvas area, which is grabbed anew on each call and so shows the current state.
        const auto centreOf = [&](double x) {
            const CanvasViewGeometry geometry = canvas.geometry();
            const QPoint point = geometry.innerToArea(geometry.boxToInner(QPointF(x + 75, 115))).toPoint();
            return QColor(canvas.canvasArea().grab().toImage().pixel(point));
        };
        // Pictures are decoded on a worker and drawn once they are ready.
        QTRY_COMPARE(centreOf(40), QColor(100, 100, 100));
        const QColor firstBefore = centreOf(40);
        const QColor secondBefore = centreOf(300);
        QCOMPARE(secondBefore, firstBefore);

        // The form gets the first element alone. Its id, "first", goes out with the live values
        // and decides which of the two pictures the canvas changes.
        Json firstElement = label["elements"][0];
        form(encodeLabelJson(firstElement).c_str());
        press(Adjustment::brightness, 107);
        moveTo(Adjustment::brightness, 187);
        // x 187 sets the brightness to 0.9. The check asks for a clear gain in lightness and not
        // an exact colour, while the second picture must keep precisely the colour it had.
        QVERIFY(centreOf(40).lightness() > firstBefore.lightness() + 40);
        QCOMPARE(centreOf(300), secondBefore);
        release(Adjustment::brightness, 187);
        _timers->advance(0);
        // Nothing was stored here, so the cleared holder shows the stored picture again.
        QCOMPARE(centreOf(40), firstBefore);
    }
};

QEMBRA_TEST_MAIN(TestImageLabelSettingsForm)
#include "test_image_label_settings_form.moc"
