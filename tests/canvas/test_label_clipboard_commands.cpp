/*
 * Runs the copy, cut and paste commands against a fake canvas and, but for the last test, a
 * clipboard held in memory. A copy fills both the clipboard text and a session clip shared through
 * LabelPreviewEditBridge; a paste decodes the clipboard text and turns to the session clip when
 * that text is unusable. Results are read from the canvas label, its selection, the commit count
 * and the refusal messages. Long texts are read in the background, so those tests wait for
 * pasteBeingRead to turn false before checking the label.
 */
#include "helper_canvas.h"
#include "helper_clipboard.h"

#include "canvas/label_clip_text.h"
#include "canvas/label_clipboard_commands.h"
#include "elements/label_picture_store.h"
#include "model/label_limits.h"
#include "model/label_preview_edit_bridge.h"
#include "model/map_readers.h"
#include "platform/translations.h"
#include "support/hostile_label_files.h"
#include "support/test_main.h"

#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A canvas stand-in: its label, its selection and how many changes it handed on for commit.
struct FakeCanvas {
    // Handed out by reference, so the commands edit this very object and the tests can read the
    // result directly.
    Json label;
    ElementIdSet selection;
    // Stays at 0 after a copy or a refused paste; a whole paste or cut counts as one, however many
    // elements it touches.
    int commits = 0;
    QStringList refusals = {};

    // The callbacks hold this object's address, so the canvas must outlive the commands built on
    // it and must not be moved or copied in their place.
    CanvasCommandTarget target()
    {
        return {[this]() -> Json & { return label; }, [this] { return selection; },
                [this](const ElementIdSet &ids) { selection = ids; }, [this] { ++commits; },
                [this](const QString &message) { refusals.append(message); }};
    }
};

// Holds four elements. "a", "b" and "c" are the ones the copy test selects, while "d" stays
// unselected to show that copies leave it alone and land after it.
Json threeElements()
{
    return jsonFrom(QStringLiteral(R"({"width":40,"height":30,"elements":[
        {"id":"a","type":"text","x":1,"y":2,"content":"A"},
        {"id":"b","type":"shape","x":10,"y":20},
        {"id":"c","type":"image","x":5,"y":5,"imagePath":"/tmp/picture.png"},
        {"id":"d","type":"shape","x":0,"y":0}]})"));
}

QString idAt(const FakeCanvas &canvas, int index)
{
    return QString::fromStdString(canvas.label["elements"][index]["id"].get<std::string>());
}

} // namespace

class TestLabelClipboardCommands : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The session clip outlives a single test. Without this reset before each test and data row, a
    // paste with unusable clipboard text could insert elements copied by an earlier one.
    void init() { LabelPreviewEditBridge::setSessionClip({}); }

    void copyThreePasteTwice()
    {
        // The selection is named as c, a, b on purpose: the clip must still start with "a",
        // because copies follow the order of the label's element list.
        FakeCanvas canvas{threeElements(), {"c", "a", "b"}};
        MemoryClipboardPort clipboard;
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performCopy();
        QCOMPARE(canvas.commits, 0);
        QCOMPARE(clipboard.writes.size(), 1);
        QVERIFY(clipboard.writes.first().startsWith("qembra_label_clip:{\"elements\":[{\"id\":\"a\""));

        for (int paste = 1; paste <= 2; ++paste) {
            commands.performPaste();
            QCOMPARE(canvas.commits, paste);
            const Json &elements = canvas.label["elements"];
            QCOMPARE(elements.size(), size_t(4 + 3 * paste));
            ElementIdSet expectedSelection;
            // Pasted in drawing order a, b, c, on top of everything.
            const double sourceX[] = {1, 10, 5};
            for (int i = 0; i < 3; ++i) {
                // The first paste fills indexes 4 to 6 and the second 7 to 9, each behind what was
                // there before.
                const int index = 4 + 3 * (paste - 1) + i;
                const QString id = idAt(canvas, index);
                QVERIFY(!QStringList({"a", "b", "c", "d"}).contains(id));
                // A pasted element needs an id of its own, otherwise the selection could not tell
                // it from its source. A text that is no UUID would fail this check too.
                QCOMPARE(QUuid::fromString(id).version(), QUuid::Random);
                // The offset grows by 10 with each paste of the same clip, so copies do not cover
                // each other: "a" at x 1 lands at 11, then at 21.
                QCOMPARE(elements[index]["x"].get<double>(), sourceX[i] + 10 * paste);
                expectedSelection.insert(id);
            }
            QCOMPARE(canvas.selection, expectedSelection);
        }
        QCOMPARE(commands.pasteCount(), 2);
        // The picture path is carried as text; the paste reads nothing from it.
        QCOMPARE(canvas.label["elements"][9]["imagePath"].get<std::string>(), std::string("/tmp/picture.png"));
    }

    void unusableClipboardTextFallsBackToTheSessionClip_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plain text of another program") << "hello";
        QTest::newRow("body not json") << "qembra_label_clip:{not json";
        // One bad entry spoils the whole clip; the good element before it is not pasted alone.
        QTest::newRow("number among objects") << R"(qembra_label_clip:{"elements":[{"id":"x"},3]})";
        QTest::newRow("elements missing") << R"(qembra_label_clip:{"other":[]})";
        QTest::newRow("elements null") << R"(qembra_label_clip:{"elements":null})";
        QTest::newRow("body not an object") << R"(qembra_label_clip:[1])";
        // The first element has a proper x and the second a string, so this row shows that the
        // geometry of every element is checked before the clip is accepted.
        QTest::newRow("geometry not numeric")
            << R"(qembra_label_clip:{"elements":[{"id":"x","x":1},{"id":"y","x":"5"}]})";
        // A single leading blank is enough for the text not to count as a clip.
        QTest::newRow("prefix not at the start") << R"( qembra_label_clip:{"elements":[{"id":"x"}]})";
    }
    void unusableClipboardTextFallsBackToTheSessionClip()
    {
        QFETCH(QString, text);
        FakeCanvas canvas{threeElements(), {"b"}};
        MemoryClipboardPort clipboard;
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performCopy();
        // Replaces the text after the copy, so the clipboard is unusable while the session clip
        // still holds "b".
        clipboard.text = text;
        commands.performPaste();
        QCOMPARE(canvas.commits, 1);
        QCOMPARE(canvas.label["elements"].size(), size_t(5));
        QCOMPARE(canvas.label["elements"][4]["type"].get<std::string>(), std::string("shape"));
        // The session copy of "b" had x 10 and is shifted by 10 like any first paste. That tells
        // it from the clipboard rows, none of which would give a shape at 20.
        QCOMPARE(canvas.label["elements"][4]["x"].get<double>(), 20.0);
    }

    void craftedClipTextIsPastedWholeOrNotAtAll_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("decodes");
        // The damaged label files double as clip bodies, and clipDecodes says for each whether it
        // should still be readable as a clip.
        for (const HostileLabelFile &row : hostileLabelFiles())
            if (!row.fifo && !row.oversize)
                QTest::newRow(row.name) << row.content << row.clipDecodes;
    }

    void craftedClipTextIsPastedWholeOrNotAtAll()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, decodes);
        FakeCanvas canvas{jsonFrom(R"({"elements":[]})"), {}};
        MemoryClipboardPort clipboard;
        // Bytes that are not valid UTF-8 are replaced during this conversion, so the clip text can
        // differ from the row's raw content. The decoder below is given the same converted text as
        // the paste.
        clipboard.text = QLatin1String(labelClipPrefix) + QString::fromUtf8(body);
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performPaste();
        // Some rows may be long enough to be read in the background; the label must not be
        // compared before that ends.
        QTRY_VERIFY(!commands.pasteBeingRead());
        const std::optional<std::vector<Json>> clip = decodeLabelClipText(*clipboard.text);
        QCOMPARE(clip.has_value(), decodes);
        // A clip of more elements than a label holds is read and refused.
        const size_t pasted = clip && clip->size() <= labelElementsMax ? clip->size() : 0;
        QCOMPARE(canvas.label["elements"].size(), pasted);
        // A clip that decodes to an empty list counts as nothing pasted, so it must not commit
        // either.
        QCOMPARE(canvas.commits, pasted ? 1 : 0);
    }

    // A long clipboard text is read on a worker while the window goes on; pastes asked for meanwhile are dropped.
    // A clip of more elements than a label may hold is refused with a message, the label unchanged.
    void longClipsAreReadAsideAndHeldToTheElementLimit_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("pasted");
        QTest::newRow("2,000 elements of long texts") << 2'000 << 2'000;
        QTest::newRow("200,000 empty elements") << 200'000 << 0;
    }

    void longClipsAreReadAsideAndHeldToTheElementLimit()
    {
        QFETCH(int, count);
        QFETCH(int, pasted);
        FakeCanvas canvas{threeElements(), {}};
        MemoryClipboardPort clipboard;
        // The accepted row needs bulk to be read in the background: 228 characters per element
        // make about 458,000 for 2,000 elements. The refused row reaches about 600,000 with bare
        // "{}" entries, since there the count matters.
        const QString element =
            pasted ? QStringLiteral(R"({"type":"text","content":"%1"})").arg(QString(200, 'x')) : QStringLiteral("{}");
        clipboard.text = QLatin1String(labelClipPrefix) + QStringLiteral(R"({"elements":[)")
                         + QStringList(count, element).join(QLatin1Char(',')) + QStringLiteral("]}");
        // Guards the test itself: were the limit raised above these sizes, the paste would no
        // longer take the background path being tested.
        QVERIFY(clipboard.text->size() > labelClipTextReadAtOnce);
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performPaste();
        QVERIFY(commands.pasteBeingRead());
        // Asked for while the first paste is still being read, so it is dropped. The later counts
        // prove it: one commit and 4 + 2,000 elements, not 4 + 4,000.
        commands.performPaste();
        QCOMPARE(canvas.commits, 0);
        QTRY_VERIFY(!commands.pasteBeingRead());
        QCOMPARE(canvas.label["elements"].size(), size_t(4 + pasted));
        QCOMPARE(canvas.commits, pasted ? 1 : 0);
        QCOMPARE(canvas.refusals, pasted ? QStringList() : QStringList{trKey(QStringLiteral("label_elements_limit"))});
    }

    void aFullLabelTakesNoMoreElements()
    {
        FakeCanvas canvas{jsonFrom(R"({"elements":[]})"), {}};
        canvas.label["elements"] = Json::array();
        // Stops one short of the limit, leaving room for exactly one more element.
        for (std::size_t i = 0; i + 1 < labelElementsMax; ++i)
            canvas.label["elements"].push_back(Json::object());
        MemoryClipboardPort clipboard;
        LabelClipboardCommands commands(clipboard, canvas.target());
        QVERIFY(commands.acceptsElements(1));
        QVERIFY(!commands.acceptsElements(2));
        // A single message after two questions: the accepted one is silent and the refused one
        // reports.
        QCOMPARE(canvas.refusals, QStringList{trKey(QStringLiteral("label_elements_limit"))});
    }

    void emptyClipPastesNothing()
    {
        FakeCanvas canvas{threeElements(), {"b"}};
        MemoryClipboardPort clipboard;
        LabelClipboardCommands commands(clipboard, canvas.target());
        // Puts "b" into the session clip, so the test can tell an empty clip from an unusable one:
        // empty but well-formed text must not fall back to it.
        commands.performCopy();
        clipboard.text = R"(qembra_label_clip:{"elements":[]})";
        const Json before = canvas.label;
        commands.performPaste();
        QCOMPARE(canvas.label, before);
        QCOMPARE(canvas.commits, 0);
        QCOMPARE(canvas.selection, ElementIdSet({"b"}));
    }

    void clipTextPastTheLabelFileCapIsNotPasted()
    {
        FakeCanvas canvas{jsonFrom(R"({"elements":[]})"), {}};
        MemoryClipboardPort clipboard;
        // A valid clip padded with blanks to one byte past the cap of label files.
        QString text = QLatin1String(labelClipPrefix) + QStringLiteral(R"({"elements":[{"type":"text"}]})");
        // The prefix is not counted against the cap. The body is 30 characters, one byte each, so
        // the cap minus 29 blanks brings it to one byte too many.
        clipboard.text =
            text
            + QString(qsizetype(labelTextMaxBytes) + 1 - (text.size() - qsizetype(strlen(labelClipPrefix))),
                      QLatin1Char(' '));
        QVERIFY(!decodeLabelClipText(*clipboard.text));
        // The session clip was emptied before the test, so a refused text leaves nothing else to
        // paste.
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performPaste();
        QCOMPARE(canvas.label["elements"].size(), size_t(0));
        QCOMPARE(canvas.commits, 0);
        // One byte less is pasted.
        clipboard.text->chop(1);
        QVERIFY(decodeLabelClipText(*clipboard.text));
    }

    void pasteFromAnotherProgramsClipText()
    {
        FakeCanvas canvas{jsonFrom(R"({"elements":[]})"), {}};
        MemoryClipboardPort clipboard;
        clipboard.text =
            R"(qembra_label_clip:{"elements":[{"id":"q","type":"image","imagePath":"C:/secret.png","locked":true,"column":0}]})";
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performPaste();
        QCOMPARE(canvas.commits, 1);
        const Json &pasted = canvas.label["elements"][0];
        // The element carries no x or y; both count as 0 and take the paste offset of 10.
        QCOMPARE(pasted["x"].get<double>(), 10.0);
        QCOMPARE(pasted["y"].get<double>(), 10.0);
        QCOMPARE(pasted["locked"].get<bool>(), true);
        QCOMPARE(pasted["imagePath"].get<std::string>(), std::string("C:/secret.png"));
    }

    void picturesNamedByOutsideClipTextAreNotRead()
    {
        QTemporaryDir dir;
        const QString unseen = dir.filePath("unseen.png");
        const QString shown = dir.filePath("shown.png");
        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // Both files exist and are valid pictures, so a Failed state later on cannot come from a
        // missing or broken file.
        QVERIFY(picture.save(unseen) && picture.save(shown));
        LabelPictureStore &store = LabelPictureStore::instance();
        // Asking for the picture loads it, which makes it known to the store before the paste. The
        // paste must not take that away.
        QCOMPARE(store.picture(shown).state, LabelPicture::State::Ready); // already on some label

        FakeCanvas canvas{jsonFrom(R"({"elements":[]})"), {}};
        MemoryClipboardPort clipboard;
        Json clip = jsonFrom(R"({"elements":[{"id":"u","type":"image"},{"id":"s","type":"image"}]})");
        // The paths are set as JSON values and written by the encoder, so characters that need
        // escaping in a path do not break the clip text.
        clip["elements"][0]["imagePath"] = unseen.toStdString();
        clip["elements"][1]["imagePath"] = shown.toStdString();
        clipboard.text = QStringLiteral("qembra_label_clip:") + toQString(encodeLabelJson(clip));
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performPaste();

        QCOMPARE(canvas.label["elements"].size(), size_t(2));
        // The paste has marked this path as not to be read, and the store answers Failed although
        // the file is there.
        QCOMPARE(store.picture(unseen).state, LabelPicture::State::Failed);
        QCOMPARE(store.picture(shown).state, LabelPicture::State::Ready);
        // Releasing the path lifts the hold, and the next request reads the file normally.
        store.release(unseen);
        QCOMPARE(store.picture(unseen).state, LabelPicture::State::Ready);
    }

    void pasteIntoAWrongKindElementListChangesNothing()
    {
        FakeCanvas canvas{jsonFrom(R"({"elements":{"a":1}})"), {}};
        MemoryClipboardPort clipboard;
        clipboard.text = R"(qembra_label_clip:{"elements":[{"id":"p","type":"text","x":1.0}]})";
        LabelClipboardCommands commands(clipboard, canvas.target());
        // The warning is part of the contract: Qt Test fails the test if an expected message does
        // not appear.
        QTest::ignoreMessage(QtWarningMsg, R"([Clipboard] paste ended: label key "elements" is not a list)");
        commands.performPaste();
        QCOMPARE(canvas.commits, 0);
        QCOMPARE(canvas.label, jsonFrom(R"({"elements":{"a":1}})"));
    }

    void cutKeepsLockedElements()
    {
        FakeCanvas canvas{threeElements(), {"a", "b"}};
        canvas.label["elements"][1]["locked"] = true;
        MemoryClipboardPort clipboard;
        LabelClipboardCommands commands(clipboard, canvas.target());
        commands.performCut();
        QCOMPARE(canvas.commits, 1);
        // Only "a" is removed, so 4 elements become 3 and the locked "b" moves up to index 0 and
        // stays selected.
        QCOMPARE(canvas.label["elements"].size(), size_t(3));
        QCOMPARE(idAt(canvas, 0), QString("b"));
        QCOMPARE(canvas.selection, ElementIdSet({"b"}));
        commands.performPaste();
        // The cut copied both elements, the locked one included, so the paste adds two. The copy
        // of "b" at index 4 keeps its lock.
        QCOMPARE(canvas.label["elements"].size(), size_t(5));
        QCOMPARE(canvas.label["elements"][4]["locked"].get<bool>(), true);
        QCOMPARE(canvas.commits, 2);
    }

    void cutOfOnlyLockedElementsChangesNothing()
    {
        FakeCanvas canvas{threeElements(), {"a", "b"}};
        canvas.label["elements"][0]["locked"] = true;
        canvas.label["elements"][1]["locked"] = true;
        MemoryClipboardPort clipboard;
        LabelClipboardCommands commands(clipboard, canvas.target());
        const Json before = canvas.label;
        commands.performCut();
        QCOMPARE(canvas.label, before);
        QCOMPARE(canvas.commits, 0);
        QCOMPARE(canvas.selection, ElementIdSet({"a", "b"}));
        QCOMPARE(clipboard.writes.size(), 1); // copied all the same
    }

    void pasteWithBadGeometryInSessionClipInsertsNothing()
    {
        FakeCanvas canvas{threeElements(), {}};
        // Sets the session clip directly, past the checks that clipboard text goes through. The
        // first element is sound and the second has a string for x, so inserting as it goes would
        // leave half a paste behind.
        LabelPreviewEditBridge::setSessionClip({jsonFrom(R"({"id":"x","x":1})"), jsonFrom(R"({"id":"y","x":"far"})")});
        MemoryClipboardPort clipboard;
        LabelClipboardCommands commands(clipboard, canvas.target());
        const Json before = canvas.label;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[Clipboard\\] .*\"x\""));
        commands.performPaste();
        QCOMPARE(canvas.label, before);
        QCOMPARE(canvas.commits, 0);
    }

    void systemClipboardRoundTrip()
    {
        // Uses the real system clipboard, so running this test replaces what it held.
        SystemClipboardPort port;
        const QString text = encodeLabelClipText({jsonFrom(R"({"id":"a","x":40.0})")});
        port.writeText(text);
        QCOMPARE(port.readText(), std::optional<QString>(text));
        // The number must stay 40.0 in the text: written as 40 it would come back as an integer
        // rather than a fractional value.
        QCOMPARE(text, QString(R"(qembra_label_clip:{"elements":[{"id":"a","x":40.0}]})"));
    }
};

QEMBRA_TEST_MAIN(TestLabelClipboardCommands)
#include "test_label_clipboard_commands.moc"
