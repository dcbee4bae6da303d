/*
 * Checks the style that publishSelectionStyle derives from a label and a set of selected ids. Each
 * check publishes to the shared provider and reads the value straight back. The provider outlives
 * a single test, so tests that expect a cleared style first publish a real one.
 */
#include "canvas/selection_style_publish.h"
#include "model/selected_element_style_provider.h"

#include "support/json_text.h"
#include "support/test_main.h"

#include <QtTest>

namespace {

const char *twoShapes = R"({"width":40.0,"height":30.0,"_editorFitScale":2.0,"elements":[
    {"id":"a","type":"shape","x":100.0,"y":100.0,"width":80.0,"height":40.0,"rotation":0.0},
    {"id":"b","type":"shape","x":300.0,"y":200.0,"width":80.0,"height":40.0,"locked":true}]})";

SelectedElementStyle published(const QStringList &ids)
{
    ElementIdSet set;
    for (const QString &id : ids)
        set.insert(id);
    // Ids go in one by one in the caller's order, because the style is taken from the first of
    // them.
    publishSelectionStyle(jsonFrom(twoShapes), set);
    return selectedElementStyleProvider().read()->value();
}

} // namespace

// The one rule the canvas and the editor page tell the toolbars a selection by.
class TestSelectionStylePublish : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void allLockedNeedsEveryIdToNameALockedElement()
    {
        QVERIFY(published({QStringLiteral("b")}).allLocked);
        QVERIFY(!published({QStringLiteral("b"), QStringLiteral("gone")}).allLocked);
        QVERIFY(!published({QStringLiteral("a"), QStringLiteral("b")}).allLocked);
        // An empty selection does not count as locked, although no element in it is unlocked.
        QVERIFY(!published({}).allLocked);
    }

    void theFirstSelectedElementGivesTheStyleInMillimetres()
    {
        // b comes first, and at 15 × 2 = 30 px per millimetre its x gives 300 / 30 = 10 mm. Taking
        // a instead would give 100 / 30.
        const SelectedElementStyle style = published({QStringLiteral("b"), QStringLiteral("a")});
        QVERIFY(style.hasSelection);
        QCOMPARE(style.selectionCount, 2);
        // 15 canvas pixels a millimetre at a fit of 1; this label is fitted at 2.
        QCOMPARE(style.xMm, 10.0);
        QCOMPARE(style.widthMm, 80.0 / 30.0);
        // Order moves are for a lone element only.
        QVERIFY(!style.canSendBackward);
        // The lock on b does not rule out an order move.
        QVERIFY(published({QStringLiteral("b")}).canSendBackward);
    }

    void aSelectionWithoutItsFirstElementClearsTheStyle()
    {
        published({QStringLiteral("a")});
        // The first id decides alone: a is present and selected, yet the style is cleared.
        QCOMPARE(published({QStringLiteral("gone"), QStringLiteral("a")}), SelectedElementStyle());
        published({QStringLiteral("a")});
        QCOMPARE(published({}), SelectedElementStyle());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestSelectionStylePublish)
#include "test_selection_style_publish.moc"
