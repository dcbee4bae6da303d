/*
 * Checks that the sticker form shows the stored opacity as a percentage and reports edits as a
 * fraction between 0 and 1. Each test builds a form in a fresh window, edits the field by typing
 * or with an arrow, and compares the numbers collected in _reports. The stored map stays as it was
 * until a test hands over another with setElement(), and that must not cause a report of its own.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/form_number_input.h"
#include "forms/label_form_field_group.h"
#include "forms/sticker_label_settings_form.h"

#include <QLineEdit>
#include <QtTest>

class TestStickerLabelSettingsForm : public QObject {
    Q_OBJECT
private:
    // Owns the form of each test as its parent; cleanup() deletes both together.
    std::unique_ptr<QWidget> _window;
    QLineEdit *_elsewhere = nullptr;
    // Plain fractions, as opacity is the one value this form reports.
    QList<double> _reports;

    // The callback writes to this object's list, which outlives the form because the window is
    // gone after every run.
    StickerLabelSettingsForm *form(const char *json)
    {
        auto *made = new StickerLabelSettingsForm(
            elementMap(json), [this](double opacity) { _reports.append(opacity); }, _window.get());
        made->setGeometry(0, 40, 250, 300);
        made->show();
        return made;
    }

    static QLineEdit *opacityField(StickerLabelSettingsForm *form)
    {
        return form->appearanceRow()->opacityInput()->input();
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = showHostWindow(QSize(250, 340));
        _elsewhere = addFocusTarget(_window.get());
        _reports.clear();
    }

    void cleanup() { _window.reset(); }

    void opacityIsShownInPercentAndReportedAsAFraction_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("reported");
        QTest::addColumn<QString>("shownAfter");
        // Without a stored opacity the sticker counts as fully opaque, 100. The typed 40 is
        // divided by 100 for the report.
        QTest::newRow("no opacity, lowered to 40") << "{}"
                                                   << "100"
                                                   << "40" << 0.4 << "40";
        // 250 is cut to 100 percent before the division, so 1.0 is reported and the field shows
        // the corrected 100.
        QTest::newRow("stored 65, beyond the top") << R"({"opacity":65})"
                                                   << "65"
                                                   << "250" << 1.0 << "100";
        // An emptied field holds no number, so the stored 30 is reported again as 0.3 and put back
        // into the field.
        QTest::newRow("stored 30, emptied") << R"({"opacity":30})"
                                            << "30"
                                            << "" << 0.3 << "30";
    }

    void opacityIsShownInPercentAndReportedAsAFraction()
    {
        QFETCH(QString, json);
        QFETCH(QString, shown);
        QFETCH(QString, typed);
        QFETCH(double, reported);
        QFETCH(QString, shownAfter);
        StickerLabelSettingsForm *made = form(json.toUtf8().constData());
        QCOMPARE(opacityField(made)->text(), shown);
        // Replaces the text without committing it; the report is expected once the focus moves
        // away.
        typeInto(opacityField(made), typed);
        leave(_elsewhere);
        QCOMPARE(_reports, QList<double>{reported});
        QCOMPARE(opacityField(made)->text(), shownAfter);
    }

    // The down arrow takes one percent off, 40 to 39, and reports 0.39. The map then comes back
    // with the percentage 39, not with the fraction, and the count of reports has to stay at one.
    void aStoredChangeIsShownWithoutAReport()
    {
        StickerLabelSettingsForm *made = form(R"({"opacity":40})");
        QTest::mouseClick(made->appearanceRow()->opacityInput()->downArrow(), Qt::LeftButton);
        QCOMPARE(_reports, QList<double>{0.39});
        made->setElement(elementMap(R"({"opacity":39})"));
        QCOMPARE(opacityField(made)->text(), QStringLiteral("39"));
        QCOMPARE(_reports.size(), 1);
        // The captions are searched by their text in the whole form, so the test does not depend
        // on where they sit in the layout.
        const QList<QLabel *> captions = made->findChildren<QLabel *>();
        QStringList texts;
        for (const QLabel *caption : captions)
            texts.append(caption->text());
        QVERIFY(texts.contains(QStringLiteral("Sticker settings")));
        QVERIFY(texts.contains(QStringLiteral("Appearance")));
    }
};

QEMBRA_TEST_MAIN(TestStickerLabelSettingsForm)
#include "test_sticker_label_settings_form.moc"
