/*
 * Drives the text, barcode and 2-D code settings forms with simulated mouse and keyboard input,
 * and checks both what they show and what they report. The forms' callbacks append strings to one
 * shared list, `_reports`, so a single comparison covers the content, number and order of the
 * reports. init() makes a new window and empties the list before each test and each data row, and
 * the forms are children of that window. A call to setElement() plays the owner handing back a
 * committed map.
 */
#include "helper_forms.h"
#include "support/main_window.h"
#include "support/test_main.h"

#include "forms/code_label_settings_form.h"
#include "forms/fade_dropdown.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "forms/text_label_settings_form.h"

#include <QPlainTextEdit>
#include <QtTest>

class TestTextAndCodeForms : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QWidget> _window;
    // Text form entries are the bare text; code form entries start with a word naming the
    // callback, as in "type itf".
    QStringList _reports;

    // Returns the same pointer with its concrete type, so creation and placing fit in one
    // expression. The window owns the form from here on, and a test deletes it only when it must
    // go early.
    template <typename Form>
    Form *place(Form *form)
    {
        form->setParent(_window.get());
        form->setGeometry(0, 0, 250, 700);
        // Has to come after setParent(), because Qt hides a widget when its parent changes.
        form->show();
        return form;
    }

    TextLabelSettingsForm *textForm(ElementMapRef map)
    {
        TextLabelSettingsForm::Reports reports;
        reports.onContentChanged = [this](const QString &text) { _reports.append(text); };
        return place(new TextLabelSettingsForm(std::move(map), reports));
    }

    // The prefixes keep four callbacks apart in one list, so a report through the wrong callback
    // fails the comparison even if its value is right.
    CodeLabelSettingsForm::Reports codeReports()
    {
        CodeLabelSettingsForm::Reports reports;
        reports.onContentChanged = [this](const QString &text) { _reports.append(QStringLiteral("content ") + text); };
        reports.onTypeChanged = [this](const QString &type) { _reports.append(QStringLiteral("type ") + type); };
        reports.onTextPositionChanged = [this](const QString &p) { _reports.append(QStringLiteral("position ") + p); };
        reports.onErrorCorrectionLevelChanged = [this](const QString &l) {
            _reports.append(QStringLiteral("level ") + l);
        };
        return reports;
    }

private Q_SLOTS:
    void initTestCase() { loadEnglishTranslations(); }

    void init()
    {
        _window = showHostWindow(QSize(250, 700));
        _reports.clear();
    }

    // Deletes the forms still parented to the window, while the list their callbacks append to
    // still exists.
    void cleanup() { _window.reset(); }

    void contentReportsEveryValueChangeButNotAReplacement()
    {
        auto first = elementMap(R"({"id":"t","type":"text"})");
        TextLabelSettingsForm *form = textForm(first);
        QPlainTextEdit *field = form->contentField();
        QCOMPARE(field->toPlainText(), QString());
        QCOMPARE(field->placeholderText(), QStringLiteral("Double-click to edit text"));
        // A QPlainTextEdit is a scroll area, so its mouse events go to the viewport and not to the
        // widget itself.
        QTest::mouseClick(field->viewport(), Qt::LeftButton);
        QTest::keyClicks(field, QStringLiteral("ab"));
        QCOMPARE(_reports, (QStringList{QStringLiteral("a"), QStringLiteral("ab")}));
        // A mere cursor move reports the text unchanged; Enter breaks the line.
        QTest::keyClick(field, Qt::Key_Left);
        // The cursor now stands between "a" and "b", so the break splits them and leaves the
        // cursor at position 2.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(_reports.mid(2), (QStringList{QStringLiteral("ab"), QStringLiteral("a\nb")}));
        _reports.clear();
        // The committed map comes back: equal text is left alone; another map's text replaces it silently.
        form->setElement(elementMap(R"({"id":"t","type":"text","content":"a\nb"})"));
        // Setting the text again would have thrown the cursor back to 0, which a user would notice
        // while typing.
        QCOMPARE(field->textCursor().position(), 2);
        form->setElement(elementMap(R"({"id":"t","type":"text","content":"undone"})"));
        QCOMPARE(field->toPlainText(), QStringLiteral("undone"));
        QVERIFY(_reports.isEmpty());
        // The same map object again changes nothing, even after the user typed.
        auto same = elementMap(R"({"content":"x"})");
        form->setElement(same);
        // Puts the cursor behind the "x" wherever the replacement left it, so that the next key
        // gives "xy" and not "yx".
        QTest::keyClick(field, Qt::Key_End);
        QTest::keyClicks(field, QStringLiteral("y"));
        // The field says "xy" and the map still says "x". Comparing texts alone would undo the
        // typing, so the form has to recognise the map object.
        form->setElement(same);
        QCOMPARE(field->toPlainText(), QStringLiteral("xy"));
        grabAndSave(form, QStringLiteral("text_form.png"));
        QCOMPARE(form->width(), 250);
    }

    void absentCodeKeysShowTheirDefaultsWithoutWritingThem_data()
    {
        // Chooses the form class; the type and position columns hold the labels shown, not the
        // stored values, so "code128" is expected as "CODE128".
        QTest::addColumn<bool>("qr");
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("position");
        QTest::newRow("new barcode") << false
                                     << R"({"content":"123456","barcodeType":"code128","textPosition":"below"})"
                                     << "123456"
                                     << "CODE128"
                                     << "Below";
        QTest::newRow("barcode without keys") << false << "{}"
                                              << "123456"
                                              << "CODE128"
                                              << "Below";
        // Content that is present but empty stays empty; only a missing key shows "123456".
        QTest::newRow("upca") << false << R"({"barcodeType":"upca","content":""})"
                              << ""
                              << "UPC-A"
                              << "Below";
        QTest::newRow("new 2-D code") << true << R"({"content":"123456","qrCodeType":"qr_code","textPosition":"none"})"
                                      << "123456"
                                      << "QR_CODE"
                                      << "None";
        // A missing position shows "Below" here too, although the new 2-D code in the row above
        // stores "none".
        QTest::newRow("2-D code without keys") << true << "{}"
                                               << "123456"
                                               << "QR_CODE"
                                               << "Below";
        QTest::newRow("data matrix") << true << R"({"qrCodeType":"data_matrix"})"
                                     << "123456"
                                     << "DATA_MATRIX"
                                     << "Below";
        // A type outside the list is shown as stored instead of being replaced by the default.
        QTest::newRow("unknown type") << true << R"({"qrCodeType":"maxi"})"
                                      << "123456"
                                      << "maxi"
                                      << "Below";
    }

    void absentCodeKeysShowTheirDefaultsWithoutWritingThem()
    {
        QFETCH(bool, qr);
        QFETCH(QString, json);
        QFETCH(QString, content);
        QFETCH(QString, type);
        QFETCH(QString, position);
        auto map = elementMap(json.toUtf8().constData());
        // A copy by value, taken before the form exists, so a default written into the shared map
        // would show up in the comparison below.
        const Json before = *map;
        // The two branches yield unrelated pointer types; casting one to the common base lets the
        // other convert to it.
        CodeLabelSettingsForm *form =
            qr ? static_cast<CodeLabelSettingsForm *>(place(new QrCodeLabelSettingsForm(map, codeReports())))
               : place(new BarcodeLabelSettingsForm(map, codeReports()));
        QCOMPARE(form->contentField()->toPlainText(), content);
        QCOMPARE(form->typeDropdown()->displayLabel(), type);
        QCOMPARE(form->textPositionDropdown()->displayLabel(), position);
        // The barcode form has no such dropdown and returns null, hence the condition before it is
        // used.
        QCOMPARE(bool(form->errorCorrectionDropdown()), qr);
        if (qr)
            QCOMPARE(form->errorCorrectionDropdown()->displayLabel(), QStringLiteral("M (15%)"));
        QCOMPARE(*map, before);
        QVERIFY(_reports.isEmpty());
        // Rows and buttons that the code forms leave out are reported as null by their accessors.
        QVERIFY(!form->rows()->spacingRow());
        QVERIFY(!form->rows()->directionRow());
        QVERIFY(!form->rows()->alignRow()->button(4));
    }

    void captionPositionsAreListedInTheirOwnOrders()
    {
        auto *barcode = place(new BarcodeLabelSettingsForm(elementMap("{}"), codeReports()));
        QTest::mouseClick(barcode->textPositionDropdown(), Qt::LeftButton);
        QCOMPARE(rowTexts(barcode->textPositionDropdown()->openList()->findChild<PopupCard *>()),
                 (QStringList{QStringLiteral("Below"), QStringLiteral("Above"), QStringLiteral("None")}));
        pickFromDropdown(barcode->typeDropdown(), QStringLiteral("ITF"));
        grabAndSave(barcode, QStringLiteral("barcode_form.png"));
        // Both forms fill the same rectangle of the same window, so the first goes before the
        // second is shown. Its destructor also removes it from the window, which therefore won't
        // delete it twice.
        delete barcode;
        auto *qr = place(new QrCodeLabelSettingsForm(elementMap("{}"), codeReports()));
        QTest::mouseClick(qr->textPositionDropdown(), Qt::LeftButton);
        QCOMPARE(rowTexts(qr->textPositionDropdown()->openList()->findChild<PopupCard *>()),
                 (QStringList{QStringLiteral("Above"), QStringLiteral("Below"), QStringLiteral("None")}));
        // The label carries the percentage, but the report below holds just the stored value, "H".
        pickFromDropdown(qr->errorCorrectionDropdown(), QStringLiteral("H (30%)"));
        // A pick of the value already shown reports too.
        pickFromDropdown(qr->typeDropdown(), QStringLiteral("QR_CODE"));
        // Three picks give three entries; opening the two position lists without picking adds
        // none.
        QCOMPARE(_reports,
                 (QStringList{QStringLiteral("type itf"), QStringLiteral("level H"), QStringLiteral("type qr_code")}));
        // The form keeps showing the stored values until the panel hands back the new map.
        QCOMPARE(qr->errorCorrectionDropdown()->value(), QStringLiteral("M"));
        const QImage picture = grabAndSave(qr, QStringLiteral("qr_code_form.png"));
        QCOMPARE(picture.width(), 250);
    }

    void clearedCodeContentIsReportedEmptyAndNotRefilled()
    {
        auto *form = place(new BarcodeLabelSettingsForm(elementMap("{}"), codeReports()));
        form->contentField()->setFocus(Qt::MouseFocusReason);
        form->contentField()->selectAll();
        QTest::keyClick(form->contentField(), Qt::Key_Delete);
        // Only the last entry is checked, since selecting the text may itself have caused reports.
        // Nothing follows the prefix because the content is empty.
        QCOMPARE(_reports.last(), QStringLiteral("content "));
        QCOMPARE(form->contentField()->toPlainText(), QString());
        // The committed map holds the key with an empty value, so the default "123456" must not
        // come back.
        form->setElement(elementMap(R"({"content":""})"));
        QCOMPARE(form->contentField()->toPlainText(), QString());
    }
};

QEMBRA_TEST_MAIN(TestTextAndCodeForms)
#include "test_text_and_code_forms.moc"
