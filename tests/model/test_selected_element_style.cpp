/*
 * Checks what the toolbar is told about the selected element. An element written as JSON is handed
 * to a notifier, which turns it into one style value: font flags, family and size, position and
 * size in millimetres, and which layer moves are possible. Later updates change single parts of
 * that value and keep the rest. Two plain functions, for the lock and for the place among the
 * layers, are checked on their own, and the last test follows the notifier's lifetime through its
 * provider.
 */
#include "helper_label_maps.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

#include "support/test_main.h"

#include <QSignalSpy>
#include <QtTest>

namespace {
// A table whose cell (0, 0) anchors a 2 × 2 region, with its own style and cell overrides.
const char *mergedTable = R"({"type":"table","x":30,"y":45,"width":300,"height":150,"tableRows":3,"tableCols":3,
    "fontSize":11,"fontFamily":"simhei",
    "tableCellRowSpan":[[2,0,1],[0,0,1],[1,1,1]],"tableCellColSpan":[[2,0,1],[0,0,1],[1,1,1]],
    "tableCellTextStyle":[[{"fontWeight":true,"fontSize":20.4,"fontDecoration":1},null,null],
                          [null,{"fontSize":30},null],[null,null,{"fontFamily":"lisu"}]],
    "tableCellSelection":[[1,1]]})";
} // namespace

class TestSelectedElementStyle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setSelectionReadsTheFirstElement_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("fit");
        // Expected: flags as "BIUSV" letters of the set flags, family, size, type ("-" for none), x/y/w/h mm.
        QTest::addColumn<QString>("flags");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QList<double>>("geometry");

        // Carries a bold flag and a font size that must not come through: a shape is not
        // text-like, so its rows expect no flags and the default size 14.
        const QString shape =
            R"({"type":"shape","fontWeight":true,"fontSize":30,"x":15,"y":30,"width":150,"height":75})";
        // At fit 1 a millimetre is 15 units: 15, 30, 150 and 75 become 1, 2, 10 and 5.
        QTest::newRow("shape") << shape << 1 << 1.0 << ""
                               << "simsun"
                               << "14"
                               << "-" << QList<double>{1, 2, 10, 5};
        // The fit scales the divisor: 15 × 0.5 = 7.5 units to the millimetre, so 15 becomes 2 and
        // 150 becomes 20.
        QTest::newRow("shape at half fit") << shape << 1 << 0.5 << ""
                                           << "simsun"
                                           << "14"
                                           << "-" << QList<double>{2, 4, 20, 10};
        // The value on the limit itself is already replaced by 1. Used as it is, 0.01 would turn x
        // = 15 into 100 mm instead of 1.
        QTest::newRow("fit at the floor counts as 1") << shape << 1 << 0.01 << ""
                                                      << "simsun"
                                                      << "14"
                                                      << "-" << QList<double>{1, 2, 10, 5};
        // An element with nothing but its type: a missing font gives simsun at 14, and missing
        // geometry gives zeros.
        QTest::newRow("text defaults") << R"({"type":"text"})" << 1 << 1.0 << ""
                                       << "simsun"
                                       << "14"
                                       << "text" << QList<double>{0, 0, 0, 0};
        // Decoration 2 is the strike-through and leaves the underline off. The size 9.5 is
        // reported as the whole number 10.
        QTest::newRow("strike-through, size halves round up")
            << R"({"type":"text","fontDecoration":2,"fontSize":9.5,"fontFamily":"fangsong"})" << 1 << 1.0 << "S"
            << "fangsong"
            << "10"
            << "text" << QList<double>{0, 0, 0, 0};
        // Decoration 1 is the underline. 14.5 gives 15, which tells rounding halves up from
        // rounding them to the even neighbour, where it would be 14; 9.5 gives 10 either way.
        QTest::newRow("underline, bold, italic, invert")
            << R"({"type":"time","fontDecoration":1,"fontWeight":true,"fontStyle":true,"invert":true,"fontSize":14.5})"
            << 1 << 1.0 << "BIUV"
            << "simsun"
            << "15"
            << "time" << QList<double>{0, 0, 0, 0};
        // A family the toolbar does not report by its own name is replaced by another, here lisu
        // by kaiti. 9.49 lies just under the half and goes down to 9.
        QTest::newRow("lisu") << R"({"type":"barcode","fontFamily":"lisu","fontSize":9.49})" << 1 << 1.0 << ""
                              << "kaiti"
                              << "9"
                              << "barcode" << QList<double>{0, 0, 0, 0};
        QTest::newRow("nsimsun") << R"({"type":"qrcode","fontFamily":"nsimsun"})" << 1 << 1.0 << ""
                                 << "simsun"
                                 << "14"
                                 << "qrcode" << QList<double>{0, 0, 0, 0};
        QTest::newRow("simhei") << R"({"type":"serial_number","fontFamily":"simhei"})" << 1 << 1.0 << ""
                                << "microsoft_yahei"
                                << "14"
                                << "serial_number" << QList<double>{0, 0, 0, 0};
        // The only row with two elements selected: the style is still read from the element given,
        // but both layer moves are expected to be off.
        QTest::newRow("youyuan") << R"({"type":"text","fontFamily":"youyuan"})" << 2 << 1.0 << ""
                                 << "microsoft_yahei"
                                 << "14"
                                 << "text" << QList<double>{0, 0, 0, 0};
        // The selected cell (1, 1) has span 0 and lies under the 2 × 2 region of cell (0, 0), so
        // its own size of 30 is ignored. The anchor gives bold, underline and 20.4, shown as 20.
        // It names no family, so the table's simhei applies and is reported as microsoft_yahei.
        QTest::newRow("table: covered cell reports its anchor") << mergedTable << 1 << 1.0 << "BU"
                                                                << "microsoft_yahei"
                                                                << "20"
                                                                << "table" << QList<double>{2, 3, 20, 10};
        QTest::newRow("image") << R"({"type":"image","fontSize":30})" << 1 << 1.0 << ""
                               << "simsun"
                               << "14"
                               << "-" << QList<double>{0, 0, 0, 0};
    }

    void setSelectionReadsTheFirstElement()
    {
        QFETCH(QString, element);
        QFETCH(int, count);
        QFETCH(double, fit);
        QFETCH(QString, flags);
        QFETCH(QString, family);
        QFETCH(QString, size);
        QFETCH(QString, type);
        QFETCH(QList<double>, geometry);
        SelectedElementStyleNotifier notifier;
        const Json map = jsonFrom(element);
        // All three flags are passed as true, so a layer move that comes back false was turned off
        // by the notifier because of the count.
        notifier.setSelection(&map, true, true, true, count, fit);
        const SelectedElementStyle &style = notifier.value();
        QString setFlags;
        // Collects the letters in the fixed order B, I, U, S, V, whatever the order of keys in the
        // element. The first entry spells out std::pair because the bare braces after it give the
        // list no type to deduce.
        for (const auto &[letter, on] : {std::pair{'B', style.isBold},
                                         {'I', style.isItalic},
                                         {'U', style.isUnderline},
                                         {'S', style.isStrikethrough},
                                         {'V', style.isInvert}})
            setFlags += on ? QString(QChar::fromLatin1(letter)) : QString();
        QCOMPARE(setFlags, flags);
        QCOMPARE(style.fontFamily, family);
        QCOMPARE(style.fontSize, size);
        QCOMPARE(style.type.value_or(QStringLiteral("-")), type);
        // Within these rows a type is reported exactly for text-like elements, so the dash also
        // stands for "not text-like".
        QCOMPARE(style.isTextLike, type != QLatin1String("-"));
        QCOMPARE((QList<double>{style.xMm, style.yMm, style.widthMm, style.heightMm}), geometry);
        QVERIFY(style.hasSelection);
        QCOMPARE(style.selectionCount, count);
        QCOMPARE(style.canBringForward, count == 1);
        QCOMPARE(style.canSendBackward, count == 1);
        QVERIFY(style.allLocked);
    }

    void noElementGivesTheDefaultStyle()
    {
        SelectedElementStyleNotifier notifier;
        const Json text = jsonFrom(R"({"type":"text","fontWeight":true})");
        // Sets a bold text first, so that the next call has something to clear.
        notifier.setSelection(&text, true, false, false, 1, 1.0);
        // Without an element the other arguments count for nothing: even with three flags set and
        // a count of 3 the result is the plain default style.
        notifier.setSelection(nullptr, true, true, true, 3, 1.0);
        QVERIFY(notifier.value() == SelectedElementStyle());
        notifier.setSelection(&text, true, false, false, 1, 1.0);
        QVERIFY(notifier.clearSelection() == SelectedElementStyle());
    }

    void wrongKindsAreTypeErrorsAndKeepTheStyle()
    {
        SelectedElementStyleNotifier notifier;
        // 1.0 is a floating-point number in JSON, and the decoration has to be an integer; the
        // value is not converted, although it is whole.
        const Json realDecoration = jsonFrom(R"({"type":"text","fontDecoration":1.0})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, notifier.setSelection(&realDecoration, false, false, false, 1, 1));
        const Json textWidth = jsonFrom(R"({"type":"shape","width":"wide"})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, notifier.setSelection(&textWidth, false, false, false, 1, 1));
        // Both calls threw before anything was stored, so the notifier holds the style it began
        // with and not a half-read one.
        QVERIFY(notifier.value() == SelectedElementStyle());
    }

    void updatesKeepWhatIsNotGiven()
    {
        SelectedElementStyleNotifier notifier;
        const Json text = jsonFrom(R"({"type":"text","fontStyle":true,"fontDecoration":1,"fontSize":18,"x":15})");
        notifier.setSelection(&text, false, false, false, 1, 1.0);
        // Connected after the selection is made, so only the updates below are counted.
        QSignalSpy spy(&notifier, &ObservableBase::changed);
        // Only the bold flag is given; the fields left out mean "keep", not "off", which is why
        // italic and underline from the element survive.
        notifier.updateStyle({.isBold = true});
        SelectedElementStyle expected = notifier.value();
        QVERIFY(expected.isBold && expected.isItalic && expected.isUnderline);
        QVERIFY(!expected.isStrikethrough && !expected.isInvert);
        notifier.updateFont(std::nullopt, QStringLiteral("22"));
        // The element names no family, so this is the default taken at selection, kept because the
        // update passes none.
        QCOMPARE(notifier.value().fontFamily, QStringLiteral("simsun"));
        QCOMPARE(notifier.value().fontSize, QStringLiteral("22"));
        notifier.updateFont(QStringLiteral("kaiti"), std::nullopt);
        QCOMPARE(notifier.value().fontSize, QStringLiteral("22"));
        // x = 15 was turned into 1 mm at selection, and font updates leave the geometry and the
        // type alone.
        QCOMPARE(notifier.value().xMm, 1.0);
        QCOMPARE(notifier.value().type, QStringLiteral("text"));
        notifier.updateStyle({.isBold = true});
        // Bold, the size and the family make three signals.
        QCOMPARE(spy.count(), 3); // the repeated bold is no change
    }

    void lockedOnlyWhenTrue_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<bool>("locked");
        // The empty text stands for no element at all and is passed on as a null pointer.
        QTest::newRow("none") << QString() << false;
        QTest::newRow("absent") << R"({"id":"a"})" << false;
        QTest::newRow("true") << R"({"locked":true})" << true;
        QTest::newRow("false") << R"({"locked":false})" << false;
        // Anything but the JSON value true counts as unlocked. A wrong kind is no error here,
        // unlike in the selection, which throws for a decoration or width of the wrong kind.
        QTest::newRow("text") << R"({"locked":"true"})" << false;
        QTest::newRow("number") << R"({"locked":1})" << false;
        QTest::newRow("null") << R"({"locked":null})" << false;
        // A list has no keys to look up, so it is unlocked even with true inside it.
        QTest::newRow("not a map") << R"([true])" << false;
    }

    void lockedOnlyWhenTrue()
    {
        QFETCH(QString, element);
        QFETCH(bool, locked);
        // Taken before parsing, since an empty text is not a JSON document.
        if (element.isEmpty()) {
            QCOMPARE(labelElementIsLocked(nullptr), locked);
            return;
        }
        const Json map = jsonFrom(element);
        QCOMPARE(labelElementIsLocked(&map), locked);
    }

    void layerOrderAbility_data()
    {
        QTest::addColumn<QString>("elements");
        QTest::addColumn<QString>("id");
        QTest::addColumn<bool>("canSendBackward");
        QTest::addColumn<bool>("canBringForward");
        const QString three = R"([{"id":"a"},{"id":"b"},{"id":"c"}])";
        QTest::newRow("empty") << "[]"
                               << "a" << false << false;
        // An id that is not found has no place in the order, so neither move is offered, the same
        // as for an empty list.
        QTest::newRow("unknown id") << three << "z" << false << false;
        QTest::newRow("only element") << R"([{"id":"a"}])"
                                      << "a" << false << false;
        // The list runs from back to front: the first element can only come forward, the last can
        // only go back.
        QTest::newRow("first") << three << "a" << false << true;
        QTest::newRow("middle") << three << "b" << true << true;
        QTest::newRow("last") << three << "c" << true << false;
        // The element sits at index 1 of 3. The number before it and the text after it are no
        // elements, yet they hold places, so both moves are offered; the text "a" is not taken for
        // the id.
        QTest::newRow("entries that are no maps count") << R"([7,{"id":"a"},"a"])"
                                                        << "a" << true << true;
        // The first match decides: index 0 gives forward only, where the second would give
        // backward only.
        QTest::newRow("first of equal ids") << R"([{"id":"a"},{"id":"a"}])"
                                            << "a" << false << true;
        QTest::newRow("not a list") << R"({"id":"a"})"
                                    << "a" << false << false;
    }

    void layerOrderAbility()
    {
        QFETCH(QString, elements);
        QFETCH(QString, id);
        QFETCH(bool, canSendBackward);
        QFETCH(bool, canBringForward);
        const LayerOrderAbility ability = layerOrderAbilityForElementId(jsonFrom(elements), id);
        QCOMPARE(ability.canSendBackward, canSendBackward);
        QCOMPARE(ability.canBringForward, canBringForward);
    }

    void providerIsRebuiltWithTheDefaultAfterRelease()
    {
        const Json text = jsonFrom(R"({"type":"text"})");
        QObject toolbar;
        {
            Observation observation = selectedElementStyleProvider().observe(&toolbar, [] {});
            selectedElementStyleProvider().read()->setSelection(&text, false, false, false, 1, 1.0);
            // With the observation alive, handling events must not release the notifier, so the
            // selection is still there afterwards.
            QCoreApplication::processEvents();
            QVERIFY(selectedElementStyleProvider().read()->value().hasSelection);
        }
        // The observation ended with the block above. Handling events now releases the notifier,
        // and the read that follows builds a new one without a selection.
        QCoreApplication::processEvents();
        QVERIFY(!selectedElementStyleProvider().read()->value().hasSelection);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestSelectedElementStyle)
#include "test_selected_element_style.moc"
