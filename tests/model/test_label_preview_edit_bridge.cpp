/*
 * Checks the bridge that passes edit commands, an inline editing query and selection nudges to the
 * canvas registered for a page id, and that keeps a copied set of elements for the session. The
 * bridge is used through static calls, so its registrations and clip outlive a single test. For
 * that reason the tests use page ids of their own, remove what they registered, and leave the clip
 * empty at the end.
 */
#include "model/label_preview_edit_bridge.h"

#include "support/test_main.h"

#include <QtTest>

#include <limits>

using Bridge = LabelPreviewEditBridge;

namespace {
// Records which commands reached the canvas.
struct FakeCanvas {
    QStringList calls;
    // What the canvas answers to a clear request. It is read when the call arrives, so a test can
    // change it after registering.
    bool clearAnswer = true;

    // The functions hold a pointer to this canvas, so it has to outlive its registration; the
    // tests unregister before it goes out of scope.
    LabelPreviewEditFns fns()
    {
        return {
            .cut = [this] { calls << "cut"; },
            .copy = [this] { calls << "copy"; },
            .paste = [this] { calls << "paste"; },
            .deleteSelection = [this] { calls << "delete"; },
            .selectAll = [this] { calls << "selectAll"; },
            .tryClearSelection =
                [this] {
                    calls << "clear";
                    return clearAnswer;
                },
        };
    }
};

// Runs the five commands that return nothing, in a fixed order that the expected call lists depend
// on. Clearing the selection returns an answer and is tested by itself.
void runAllCommands(const QString &pageId)
{
    Bridge::cut(pageId);
    Bridge::copy(pageId);
    Bridge::paste(pageId);
    Bridge::deleteSelection(pageId);
    Bridge::selectAll(pageId);
}

Json element(const char *id, double x)
{
    return Json{{"id", id}, {"type", "text"}, {"x", x}};
}
} // namespace

class TestLabelPreviewEditBridge : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A page without a canvas is a normal case: commands do nothing and the three questions answer
    // false.
    void callsWithoutRegistrationAreNoOps_data()
    {
        QTest::addColumn<QString>("pageId");
        QTest::newRow("never registered") << QStringLiteral("page-unknown");
        QTest::newRow("home tab") << QStringLiteral("home");
        QTest::newRow("empty") << QString();
    }

    void callsWithoutRegistrationAreNoOps()
    {
        QFETCH(QString, pageId);
        runAllCommands(pageId);
        QVERIFY(!Bridge::tryClearSelection(pageId));
        QVERIFY(!Bridge::isInlineLabelTextEditing(pageId));
        QVERIFY(!Bridge::tryNudgeSelectionMm(pageId, 0.5, 0));
    }

    void emptyPageIdIsNeverRegistered()
    {
        FakeCanvas canvas;
        Bridge::registerEditFns(QString(), canvas.fns());
        Bridge::registerInlineTextEditing(QString(), [] { return true; });
        Bridge::registerSelectionNudge(QString(), [](double, double) { return true; });
        runAllCommands(QString());
        // The canvas would answer true here, as would the two functions registered above, so each
        // false shows that the registration was ignored.
        QVERIFY(!Bridge::tryClearSelection(QString()));
        QVERIFY(!Bridge::isInlineLabelTextEditing(QString()));
        QVERIFY(!Bridge::tryNudgeSelectionMm(QString(), 1, 1));
        QVERIFY(canvas.calls.isEmpty());
    }

    void commandsReachOnlyTheRegisteredPage()
    {
        FakeCanvas first, second;
        Bridge::registerEditFns(QStringLiteral("page-1"), first.fns());
        Bridge::registerEditFns(QStringLiteral("page-2"), second.fns());
        runAllCommands(QStringLiteral("page-1"));
        QVERIFY(Bridge::tryClearSelection(QStringLiteral("page-1")));
        // The canvas still receives the second request; only its answer changes, and the bridge
        // has to hand that answer back.
        first.clearAnswer = false;
        QVERIFY(!Bridge::tryClearSelection(QStringLiteral("page-1")));
        QCOMPARE(first.calls, (QStringList{"cut", "copy", "paste", "delete", "selectAll", "clear", "clear"}));
        QVERIFY(second.calls.isEmpty());

        Bridge::unregisterEditFns(QStringLiteral("page-1"));
        runAllCommands(QStringLiteral("page-1"));
        // Five commands and two clear requests make seven calls. The number must not grow after
        // unregistering.
        QCOMPARE(first.calls.size(), 7);
        Bridge::unregisterEditFns(QStringLiteral("page-2"));
    }

    void secondRegistrationReplacesTheFirst()
    {
        FakeCanvas old, replacement;
        Bridge::registerEditFns(QStringLiteral("page-3"), old.fns());
        Bridge::registerEditFns(QStringLiteral("page-3"), replacement.fns());
        Bridge::paste(QStringLiteral("page-3"));
        QVERIFY(old.calls.isEmpty());
        QCOMPARE(replacement.calls, QStringList{"paste"});
        Bridge::unregisterEditFns(QStringLiteral("page-3"));
    }

    void canvasMayUnregisterWhileItsCommandRuns()
    {
        int cuts = 0;
        LabelPreviewEditFns fns;
        fns.cut = [&cuts] {
            // The command removes its own registration while it is running and then still uses
            // what it captured. The bridge must therefore keep the function alive until it
            // returns, and not run it straight from the entry being removed.
            Bridge::unregisterEditFns(QStringLiteral("page-4"));
            ++cuts;
        };
        Bridge::registerEditFns(QStringLiteral("page-4"), fns);
        Bridge::cut(QStringLiteral("page-4"));
        // The entry is gone by now, so this call does nothing and the count stays at 1.
        Bridge::cut(QStringLiteral("page-4"));
        QCOMPARE(cuts, 1);
    }

    void inlineEditingQueryFollowsTheCanvas()
    {
        bool editing = true;
        Bridge::registerInlineTextEditing(QStringLiteral("page-5"), [&editing] { return editing; });
        QVERIFY(Bridge::isInlineLabelTextEditing(QStringLiteral("page-5")));
        // The bridge must ask the canvas each time; an answer remembered from registration would
        // still be true.
        editing = false;
        QVERIFY(!Bridge::isInlineLabelTextEditing(QStringLiteral("page-5")));
        // Set back to true so that the false below can come only from the removed registration.
        editing = true;
        Bridge::unregisterInlineTextEditing(QStringLiteral("page-5"));
        QVERIFY(!Bridge::isInlineLabelTextEditing(QStringLiteral("page-5")));
    }

    void nudgeGetsTheStepAndAnswers()
    {
        QList<QPointF> steps;
        Bridge::registerSelectionNudge(QStringLiteral("page-6"), [&steps](double dx, double dy) {
            steps.append({dx, dy});
            // The answer depends on the step, which lets the two calls below tell true and false
            // apart. The refused step is recorded as well.
            return dx > 0;
        });
        QVERIFY(Bridge::tryNudgeSelectionMm(QStringLiteral("page-6"), 0.5, 0));
        QVERIFY(!Bridge::tryNudgeSelectionMm(QStringLiteral("page-6"), -0.5, 0.25));
        QCOMPARE(steps, (QList<QPointF>{{0.5, 0}, {-0.5, 0.25}}));
        Bridge::unregisterSelectionNudge(QStringLiteral("page-6"));
        QVERIFY(!Bridge::tryNudgeSelectionMm(QStringLiteral("page-6"), 0.5, 0));
        QCOMPARE(steps.size(), 2);
    }

    void sessionClipKeepsItsOwnCopies()
    {
        // Relies on no earlier test having left a clip behind.
        QVERIFY(!Bridge::clonedSessionOrNull());
        std::vector<Json> copied{element("a", 1.0), element("b", 2.0)};
        Bridge::setSessionClip(copied);
        // The source changes after it was handed over; the clip must still hold 1.0.
        copied[0]["x"] = 50.0;

        auto first = Bridge::clonedSessionOrNull();
        QVERIFY(first);
        QCOMPARE(first->size(), std::size_t(2));
        QCOMPARE((*first)[0]["id"].get<std::string>(), std::string("a"));
        QCOMPARE((*first)[0]["x"].get<double>(), 1.0);
        QCOMPARE((*first)[1]["id"].get<std::string>(), std::string("b"));

        (*first)[1]["x"] = 99.0;
        // The change to the first copy must not reach the clip, so a fresh copy still reads 2.0.
        const auto second = Bridge::clonedSessionOrNull();
        QCOMPARE((*second)[1]["x"].get<double>(), 2.0);
        QVERIFY(*Bridge::clonedSessionOrNull() == *second);

        Json broken = element("c", 0);
        // JSON has no way to write NaN, so this element cannot be stored.
        broken["x"] = std::numeric_limits<double>::quiet_NaN();
        QVERIFY_THROWS_EXCEPTION(LabelJsonError, Bridge::setSessionClip({broken}));
        // A refused clip leaves the earlier one with its two elements in place.
        QCOMPARE(Bridge::clonedSessionOrNull()->size(), std::size_t(2));

        // Setting an empty list clears the clip, so the next read gives nothing rather than an
        // empty list.
        Bridge::setSessionClip({});
        QVERIFY(!Bridge::clonedSessionOrNull());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelPreviewEditBridge)
#include "test_label_preview_edit_bridge.moc"
