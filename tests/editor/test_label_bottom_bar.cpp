/*
 * Checks the two texts of the label editor's bottom bar: the size with its column count, and the
 * position, which is the sum of the label's offsets and the canvas pan. The bar is built on a view
 * state holder that the test owns, so the position has to follow both a change of that holder and
 * a new label given through setLabelData.
 */
#include "editor/label_bottom_bar.h"

#include "platform/translations.h"

#include "support/test_main.h"

#include <QLabel>
#include <QtTest>

class TestLabelBottomBar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // This has to come before sizeText_data, which looks up the translated unit while it
        // builds its rows.
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("en"));
    }

    void sizeText_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        const QString unit = trKey(QStringLiteral("label_column_unit"));
        // Sizes are rounded to whole millimetres, 50.4 to 50 and 29.6 to 30, and a missing column
        // count gives 1.
        QTest::newRow("rounded size") << R"({"width":50.4,"height":29.6})"
                                      << "50x30mm, 1" + unit;
        QTest::newRow("defaults") << "{}"
                                  << "40x30mm, 1" + unit;
        // The column count is held between 1 and 10: 0 is shown as 1, and 12 as 10.
        QTest::newRow("no columns") << R"({"columns":0})"
                                    << "40x30mm, 1" + unit;
        QTest::newRow("too many columns") << R"({"columns":12})"
                                          << "40x30mm, 10" + unit;
        // A column count is cut, not rounded as the sizes are: 2.7 gives 2.
        QTest::newRow("a real column count") << R"({"columns":2.7})"
                                             << "40x30mm, 2" + unit;
    }
    void sizeText()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QCOMPARE(LabelBottomBar::sizeText(decodeLabelJson(label.toStdString())), text);
    }

    void positionFollowsTheOffsetsAndThePan()
    {
        StateHolder<LabelCanvasState> view;
        LabelBottomBar bar(decodeLabelJson(R"({"hOffset":1.5,"vOffset":-2})"), view);
        auto *position = bar.findChild<QLabel *>(QStringLiteral("bottomPositionValue"));
        auto *size = bar.findChild<QLabel *>(QStringLiteral("bottomSizeValue"));
        QCOMPARE(position->text(), QStringLiteral("1.50mm -2.00mm"));
        // The third and fourth values are the pan, added to the offsets: 1.5 + 0.25 = 1.75 and -2
        // - 1 = -3.
        view.set(LabelCanvasState{10, 20, 0.25, -1, 1});
        QCOMPARE(position->text(), QStringLiteral("1.75mm -3.00mm"));
        // The pan outlives the change of label. The new label has no vOffset, which counts as 0,
        // so -1.00 is the pan alone.
        bar.setLabelData(decodeLabelJson(R"({"width":60.0,"height":20.0,"hOffset":0.0})"));
        QCOMPARE(position->text(), QStringLiteral("0.25mm -1.00mm"));
        QVERIFY(size->text().startsWith(QStringLiteral("60x20mm, 1")));
        QCOMPARE(bar.findChild<QLabel *>(QStringLiteral("bottomSizeCaption"))->text(),
                 trKey(QStringLiteral("bottom_label_spec")));
        QCOMPARE(bar.height(), LabelBottomBar::barHeight);
    }

    void aKeyOfTheWrongKindLeavesTheTextsAsTheyWere()
    {
        StateHolder<LabelCanvasState> view;
        LabelBottomBar bar(decodeLabelJson(R"({"width":60.0})"), view);
        auto *size = bar.findChild<QLabel *>(QStringLiteral("bottomSizeValue"));
        const QString before = size->text();
        // The warning is announced before the call that prints it; the test also fails if it does
        // not come.
        QTest::ignoreMessage(QtWarningMsg, R"([QBLabelPage] label size refused: label key "width" is not a number)");
        bar.setLabelData(decodeLabelJson(R"({"width":"wide"})"));
        QCOMPARE(size->text(), before);
    }
};

QEMBRA_TEST_MAIN(TestLabelBottomBar)
#include "test_label_bottom_bar.moc"
