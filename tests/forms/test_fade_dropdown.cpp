#include "helper_forms.h"

#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"

#include "support/test_main.h"

#include <QtTest>

namespace {

const QRgb selectedBlue = 0xFF0670E8;

} // namespace

class TestFadeDropdown : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    QStringList _reports;
    bool _openWhenReported = false;

    FadeDropdown *dropdown(const QString &value, const QList<FadeDropdownItem> &items, QPoint at, int width = 160)
    {
        auto made = std::make_shared<QPointer<FadeDropdown>>();
        auto *field = new FadeDropdown(
            value, items,
            [this, made](const QString &chosen) {
                _reports.append(chosen);
                _openWhenReported = (*made)->isOpen() || PopupLayer::openLayerOver(_window.get());
            },
            28, _window.get());
        *made = field;
        field->setGeometry(at.x(), at.y(), width, 28);
        field->show();
        return field;
    }

    static QList<PopupRow *> listRows(FadeDropdown *field)
    {
        return field->openList()->findChild<PopupCard *>()->findChildren<PopupRow *>();
    }

private Q_SLOTS:
    void init()
    {
        _window = showHostWindow(QSize(600, 400));
        QVERIFY(_window);
        _reports.clear();
        _openWhenReported = true;
    }

    void cleanup() { _window.reset(); }

    void choosingReportsAfterTheListClosed_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("expected");
        QTest::newRow("another value") << 1 << "black";
        QTest::newRow("the current value again") << 0 << "gap";
    }

    void choosingReportsAfterTheListClosed()
    {
        QFETCH(int, row);
        QFETCH(QString, expected);
        FadeDropdown *field = dropdown("gap", {{"gap", "Gap paper", {}}, {"black", "Black mark", {}}}, QPoint(20, 20));
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->isOpen());
        PopupCard *list = field->openList()->findChild<PopupCard *>();
        QCOMPARE(list->geometry(), QRect(20, 48, 160, 72));
        QCOMPARE(rowTexts(list), QStringList({"Gap paper", "Black mark"}));
        QTest::mouseClick(listRows(field).at(row), Qt::LeftButton);
        QVERIFY(_reports.isEmpty());
        deliverQueuedEvents();
        QCOMPARE(_reports, QStringList{expected});
        QVERIFY(!_openWhenReported);
        QVERIFY(!field->isOpen());
        // The owner sets the value back; until then the field shows the old choice.
        QCOMPARE(field->displayLabel(), QStringLiteral("Gap paper"));
    }

    void outsideClickAndEscapeReportNothing()
    {
        FadeDropdown *field = dropdown("gap", FadeDropdownItem::fromStrings({"gap", "black"}), QPoint(20, 20));
        QTest::mouseClick(field, Qt::LeftButton);
        QTest::mouseClick(field->openList(), Qt::LeftButton, {}, QPoint(400, 300));
        deliverQueuedEvents();
        QVERIFY(!field->isOpen());
        QTest::mouseClick(field, Qt::LeftButton);
        QVERIFY(field->isOpen());
        QTest::keyClick(field->openList(), Qt::Key_Escape);
        deliverQueuedEvents();
        QVERIFY(!field->isOpen());
        QVERIFY(!PopupLayer::openLayerOver(_window.get()));
        QVERIFY(_reports.isEmpty());
    }

    void unmatchedValueShowsItselfAndDuplicatesAreBothBlue()
    {
        FadeDropdown *field = dropdown("45x30", FadeDropdownItem::fromStrings({"40x30mm", "50x30mm"}), QPoint(20, 20));
        QCOMPARE(field->displayLabel(), QStringLiteral("45x30"));
        QTest::mouseClick(field, Qt::LeftButton);
        for (PopupRow *row : listRows(field))
            QCOMPARE(row->look().textColour.rgba(), QColor(0xFF2F3133).rgba());
        QTest::keyClick(field->openList(), Qt::Key_Escape);
        deliverQueuedEvents();

        FadeDropdown *twins =
            dropdown("a", {{"a", "First", {}}, {"b", "Other", {}}, {"a", "Second", {}}}, QPoint(220, 20));
        QCOMPARE(twins->displayLabel(), QStringLiteral("First"));
        QTest::mouseClick(twins, Qt::LeftButton);
        const QList<PopupRow *> rows = listRows(twins);
        QCOMPARE(rows.at(0)->look().textColour.rgba(), selectedBlue);
        QCOMPARE(rows.at(1)->look().textColour.rgba(), QColor(0xFF2F3133).rgba());
        QCOMPARE(rows.at(2)->look().textColour.rgba(), selectedBlue);
    }

    void emptyListIsAnEmptyCard()
    {
        FadeDropdown *field = dropdown("x", {}, QPoint(20, 20));
        QCOMPARE(field->displayLabel(), QStringLiteral("x"));
        QTest::mouseClick(field, Qt::LeftButton);
        QCOMPARE(field->openList()->findChild<PopupCard *>()->height(), 0);
    }

    void listNearTheBottomIsCutOffAndPictured()
    {
        QStringList sizes;
        for (int i = 0; i < 8; ++i)
            sizes.append(QStringLiteral("%1x30mm").arg(40 + 10 * i));
        FadeDropdown *field = dropdown("50x30mm", FadeDropdownItem::fromStrings(sizes), QPoint(40, 200), 200);
        QTest::mouseClick(field, Qt::LeftButton);
        PopupCard *list = field->openList()->findChild<PopupCard *>();
        // Opened downwards where the field was, never moved up: 8 rows reach past the 400 px window.
        QCOMPARE(list->geometry(), QRect(40, 228, 200, 8 * 36));
        QTest::qWait(0);
        endFadeIn(field->openList());
        const QImage picture = grabAndSave(_window.get(), QStringLiteral("dropdown_open.png"));
        QCOMPARE(picture.height(), 400);
        // The current row (the second, 264..300) has blue text; the first row has none.
        QVERIFY(containsColour(picture, QRect(40, 264, 200, 36), selectedBlue));
        QVERIFY(!containsColour(picture, QRect(40, 228, 200, 36), selectedBlue));
        // The open field's border is blue, the list's background white.
        QCOMPARE(picture.pixel(140, 200), selectedBlue);
        QCOMPARE(picture.pixel(230, 240), qRgb(255, 255, 255));
    }
};

QEMBRA_TEST_MAIN(TestFadeDropdown)
#include "test_fade_dropdown.moc"
