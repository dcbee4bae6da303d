/*
 * Checks that the pan and zoom view and the editor fit survive being stored in a label's JSON and
 * read back. The view is written and read as one value, while the fit is stored per axis together
 * with an overall value, which decides whether the label still needs fitting.
 */
#include "model/label_canvas_state.h"

#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

// The view keys and the editor fit keys: each written by one writer and read back by one reader.
class TestLabelCanvasState : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void viewKeysRoundTrip()
    {
        // The text in panX shows that writing replaces an old value of the wrong kind, which
        // reading alone would reject.
        Json label = decodeLabelJson(R"({"width":40.0,"panX":"old"})");
        const LabelCanvasState view{12.5, -3, 0.8, -0.2, 2.5};
        writeLabelCanvasState(label, view);
        QCOMPARE(readLabelCanvasState(label), view);
        // Reals stay reals, whatever the value.
        writeLabelCanvasState(label, {});
        QVERIFY(label["panX"].is_number_float() && label["scale"].is_number_float());
        QCOMPARE(readLabelCanvasState(label), LabelCanvasState{});
    }

    void viewKeyOfTheWrongKindRaises()
    {
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, readLabelCanvasState(decodeLabelJson(R"({"panY":"1"})")));
    }

    void editorFitRoundTrip_data()
    {
        QTest::addColumn<double>("fitW");
        QTest::addColumn<double>("fitH");
        QTest::newRow("equal axes") << 0.2578 << 0.2578;
        // The smaller axis wins so that the label fits both ways: 0.5 and 0.4 give an overall fit
        // of 0.4.
        QTest::newRow("unequal axes keep the smaller as the fit") << 0.5 << 0.4;
    }
    void editorFitRoundTrip()
    {
        QFETCH(double, fitW);
        QFETCH(double, fitH);
        Json label = decodeLabelJson(R"({"elements":[]})");
        QVERIFY(labelNeedsEditorFit(label));
        writeLabelEditorFit(label, fitW, fitH);
        QVERIFY(!labelNeedsEditorFit(label));
        QCOMPARE(labelEditorFitScaleW(label), fitW);
        QCOMPARE(labelEditorFitScaleH(label), fitH);
        QCOMPARE(labelEditorFitScale(label), std::min(fitW, fitH));
    }

    void fitsOfNoUse_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("needsFit");
        QTest::newRow("absent") << "{}" << true;
        // The floor itself is excluded, so a stored 0.01 is treated like a missing fit.
        QTest::newRow("at the floor") << R"({"_editorFitScale":0.01})" << true;
        // An axis value alone does not count as a recorded fit; the overall key is what is tested.
        QTest::newRow("only an axis") << R"({"_editorFitScaleW":0.5})" << true;
        QTest::newRow("recorded") << R"({"_editorFitScale":0.3})" << false;
    }
    void fitsOfNoUse()
    {
        QFETCH(QString, label);
        QFETCH(bool, needsFit);
        QCOMPARE(labelNeedsEditorFit(decodeLabelJson(label.toStdString())), needsFit);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelCanvasState)
#include "test_label_canvas_state.moc"
