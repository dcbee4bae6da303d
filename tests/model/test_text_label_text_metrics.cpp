#include "model/fake_text_engine.h"
#include "model/label_italic_slant.h"
#include "model/map_readers.h"
#include "model/text_label_text_metrics.h"

#include "support/test_main.h"

#include <QtTest>

// The fake engine advances every grapheme by half the font size plus the letter spacing; a line is
// fontSize × textScaleFactor + lineSpacing high.
class TestTextLabelTextMetrics : public QObject {
    Q_OBJECT
    const FakeTextEngine engine;

    static Json element(const char *json) { return decodeLabelJson(json); }

private Q_SLOTS:
    // Empty content is measured as a single blank, 7 wide. That plus margins is far below the
    // minimum width, so 40 is used.
    void emptyTextMeasuresAsOneBlank()
    {
        Json text = element(R"({"type":"text","content":""})");
        QCOMPARE(computeTextLabelSizeForElement(text, QString(), engine), QSizeF(40, 24));
        recalcTextLabelHeight(text, engine);
        QCOMPARE(text["width"].get<double>(), 40.0);
        QCOMPARE(text["height"].get<double>(), 16.0 + 8.0); // one line of 14 + 2, + 8
        // The height is stored as a real even when it is whole, so the encoded element keeps one
        // number kind.
        QVERIFY(text["height"].is_number_float());
    }

    // This size adds 6 to the width and 6 to the height and is never lower than 24. Twenty
    // graphemes give 140 + 6 = 146, and one line gives 16 + 6 = 22, raised to 24.
    void singleLineSizeAddsMarginsAndSlant_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSizeF>("size");
        // 20 graphemes × 7 = 140 wide; one line 16 high.
        const QString twenty(20, QLatin1Char('a'));
        QTest::newRow("upright") << R"({"type":"text"})" << twenty << QSizeF(146, 24);
        // The widest line sets the width, and both lines count for the height: 2 × 16 + 6 = 38.
        QTest::newRow("two lines") << R"({"type":"text"})" << twenty + "\nab" << QSizeF(146, 38);
        // Italic text gains the bleed on both sides plus a bump for the slant, 6.2741 at size 14;
        // the height does not change.
        QTest::newRow("italic text adds bleed and bump")
            << R"({"type":"text","fontStyle":true})" << twenty
            << QSizeF(146 + 2 * labelItalicHorizontalBleed(true, 14) + 6.2741, 24);
        QTest::newRow("italic barcode-like type adds only the bleed")
            << R"({"type":"rect","fontStyle":true})" << twenty
            << QSizeF(146 + 2 * labelItalicHorizontalBleed(true, 14), 24);
        // The scale factor applies to the font but not to the line spacing: 10 × 2 = 20 makes a
        // grapheme 10 wide, so 4 × 10 + 6 = 46, and the height is 20 + 4 + 6 = 30.
        QTest::newRow("scaled font") << R"({"type":"time","fontSize":10,"textScaleFactor":2,"lineSpacing":4})"
                                     << QString("abcd") << QSizeF(46, 30);
    }
    void singleLineSizeAddsMarginsAndSlant()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QFETCH(QSizeF, size);
        const QSizeF measured = computeTextLabelSizeForElement(element(json.toUtf8().constData()), text, engine);
        // The bump is written here with four decimals, so the width is compared within 1e-3.
        QVERIFY2(qAbs(measured.width() - size.width()) < 1e-3, qPrintable(QString::number(measured.width())));
        QCOMPARE(measured.height(), size.height());
    }

    void widthFit_data()
    {
        // These rows pin when a stored width is replaced by the needed one. Differences too small
        // to matter are ignored, text may shrink its box as well as widen it, and spread or
        // vertical text keeps the width it has.
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("width");
        // need = widest + 8 + 6 (+ 2 × bleed + bump when italic) within 40..9999 (bump after the cap).
        QTest::newRow("need 100.2 on 100 stays") << R"({"type":"text","width":100,"fontSize":40,"letterSpacing":1.55})"
                                                 << "abcd" << 100.0;
        QTest::newRow("need 100.3 on 100 changes")
            << R"({"type":"text","width":100,"fontSize":40,"letterSpacing":1.575})"
            << "abcd" << 100.3;
        // The box also shrinks: ten graphemes of 10.6 make 106, plus 14 gives 120.
        QTest::newRow("300 narrows to 120") << R"({"type":"text","width":300,"fontSize":21.2})"
                                            << "abcdefghij" << 120.0;
        // Eight graphemes of 10 need 94, which differs from the assumed 80, so a width is written.
        QTest::newRow("absent width reads 80") << R"({"type":"text","fontSize":20})"
                                               << "abcdefgh" << 94.0;
        QTest::newRow("at least 40") << R"({"type":"text","width":300})"
                                     << "a" << 40.0;
        // The lines are split at \r\n as well as \n, and only the longest, 8 × 10 = 80, counts: 80
        // + 14 = 94.
        QTest::newRow("widest of the lines") << R"({"type":"text","fontSize":20})"
                                             << "ab\r\nabcdefgh\nabc" << 94.0;
        // 2000 graphemes need 14014, cut to 9999. In the italic row after it the bleed is lost in
        // the cap, but the bump is added on top.
        QTest::newRow("capped at 9999") << R"({"type":"text"})" << QString(2000, 'a') << 9999.0;
        QTest::newRow("italic cap plus bump")
            << R"({"type":"text","fontStyle":true})" << QString(2000, 'a') << 9999.0 + 6.2741;
        QTest::newRow("italic at 48") << R"({"type":"text","fontSize":48,"fontStyle":true})"
                                      << "abcde" << 120.0 + 14 + 2 * labelItalicHorizontalBleed(true, 48) + 21.5112;
        // With textAlign 3 the letters are spread over the given width, so the width is an input
        // and is not fitted to the text.
        QTest::newRow("spread keeps its width") << R"({"type":"text","width":300,"textAlign":3})"
                                                << "a" << 300.0;
        QTest::newRow("vertical keeps its width") << R"({"type":"text","width":300,"textReversed":true})"
                                                  << "a" << 300.0;
    }
    void widthFit()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QFETCH(double, width);
        Json text_ = element(json.toUtf8().constData());
        expandTextLabelWidthForContentIfNeeded(text_, text, engine);
        // When nothing was written the key may be missing; 80 is the same default the fit starts
        // from.
        const double fitted = readNumber(text_, "width", 80.0);
        QVERIFY2(qAbs(fitted - width) < 1e-3, qPrintable(QString::number(fitted, 'f', 4)));
    }

    void contentChangeNarrowsAndSetsHeight()
    {
        Json text = element(R"({"type":"text","width":300.0,"height":100.0,"fontSize":21.2})");
        applyTextLabelContentChange(text, "abcdefghij", engine);
        QCOMPARE(text["content"].get<std::string>(), "abcdefghij");
        QCOMPARE(text["width"].get<double>(), 120.0);
        // 106 px of text wraps into one line at 120: 21.2 + 2 + 8.
        QCOMPARE(text["height"].get<double>(), 31.2);
    }

    void spreadTextKeepsWidthButFollowsContentHeight()
    {
        Json text = element(R"({"type":"text","width":50.0,"textAlign":3})");
        // The element has no height beforehand; the two wrapped lines alone decide it, while the
        // width of 50 stays.
        applyTextLabelContentChange(text, "abcdefghijkl", engine); // 84 px wrapped at 50: 7 per line, 2 lines
        QCOMPARE(text["width"].get<double>(), 50.0);
        QCOMPARE(text["height"].get<double>(), 2 * 16.0 + 8.0);
    }

    // Switching to italic widens the element, and while it is italic a stored height may grow but
    // not shrink. The upright width is 5 × 24 + 14 = 134.
    void italicWidensAndNeverGetsLower()
    {
        Json text = element(R"({"type":"text","content":"abcde","fontSize":48.0})");
        recalcTextLabelHeight(text, engine);
        const double upright = text["width"].get<double>();
        QCOMPARE(upright, 134.0);
        text["fontStyle"] = true;
        recalcTextLabelHeight(text, engine);
        QVERIFY(qAbs(text["width"].get<double>()
                     - (upright + 2 * labelItalicHorizontalBleed(true, 48) + labelItalicSkewOuterWidthBump(text)))
                < 1e-9);
        // A height well above the need of 48 + 2 + 8 = 58 is kept while the text is italic; once
        // upright again, the same call brings it down to 58.
        text["height"] = 500.0;
        recalcTextLabelHeight(text, engine);
        QCOMPARE(text["height"].get<double>(), 500.0);
        text["fontStyle"] = false;
        recalcTextLabelHeight(text, engine);
        QCOMPARE(text["height"].get<double>(), 58.0);
    }

    void verticalTextTakesItsBlockSize()
    {
        // Each grapheme alone is 7 wide and 16 high: a row "ab" is 7 high and 16 + 5 + 16 long.
        Json text = element(R"({"type":"text","content":"ab","textReversed":true,"letterSpacing":5})");
        // The row is 37 long, plus 6 gives 43. Its height of 7 + 6 = 13 is raised to the minimum
        // of 24.
        QCOMPARE(computeRotatedTextLabelSize(text, "ab", engine), QSizeF(43, 24));
        recalcTextLabelHeight(text, engine);
        QCOMPARE(text["width"].get<double>(), 43.0);
        QCOMPARE(text["height"].get<double>(), 24.0);
        // A second row adds its 7 and the line spacing of 2: 7 + 2 + 7 + 6 = 22, still under the
        // minimum, so the size stays the same.
        QCOMPARE(computeTextLabelSizeForElement(text, "ab\nab", engine), QSizeF(43, 24));
    }

    void spacingChangeIsNotScaled()
    {
        Json text = element(R"({"type":"text","content":"abcd","fontSize":10,"textScaleFactor":2})");
        // Letter and line spacing are stored and added as given, while the font doubles to 20.
        // Each grapheme takes 10 + 5, not 10 + 10.
        applyTextLabelSpacingChange(text, 5.0, 4.0, engine);
        QCOMPARE(text["letterSpacing"].get<double>(), 5.0);
        QCOMPARE(text["lineSpacing"].get<double>(), 4.0);
        QCOMPARE(text["width"].get<double>(), 4 * (10.0 + 5.0) + 14.0);
        QCOMPARE(text["height"].get<double>(), 20.0 + 4.0 + 8.0);
    }

    void fontChange_data()
    {
        QTest::addColumn<QString>("json");
        // Two levels of absence: an empty optional means no size was passed at all, while an empty
        // NumberEntry means one was passed but could not be read.
        QTest::addColumn<std::optional<NumberEntry>>("size");
        QTest::addColumn<QString>("expected");
        // At size 20 four graphemes take 40, plus 14 gives 54, and the height is 20 + 2 + 8 = 30.
        QTest::newRow("size read")
            << R"({"type":"text","content":"abcd"})" << std::optional<NumberEntry>(NumberEntry{20.0})
            << R"({"type":"text","content":"abcd","fontFamily":"kaiti","fontSize":20.0,"width":54.0,"height":30.0})";
        QTest::newRow("unreadable keeps the size as a real")
            << R"({"type":"text","content":"abcd","fontSize":14})" << std::optional<NumberEntry>(NumberEntry{})
            << R"({"type":"text","content":"abcd","fontSize":14.0,"fontFamily":"kaiti","width":42.0,"height":24.0})";
        QTest::newRow("no size leaves fontSize unwritten")
            << R"({"type":"text","content":"abcd"})" << std::optional<NumberEntry>()
            << R"({"type":"text","content":"abcd","fontFamily":"kaiti","width":42.0,"height":24.0})";
    }
    void fontChange()
    {
        QFETCH(QString, json);
        QFETCH(std::optional<NumberEntry>, size);
        QFETCH(QString, expected);
        Json text = element(json.toUtf8().constData());
        applyTextLabelFontChange(text, QStringLiteral("kaiti"), size, engine);
        // The encoded texts are compared because nlohmann compares numbers by value: as Json
        // values, 14 and 14.0 would count as equal.
        QCOMPARE(encodeLabelJson(text), encodeLabelJson(element(expected.toUtf8().constData())));
    }

    void requiredOuterHeight_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<double>("width");
        QTest::addColumn<bool>("enforce");
        QTest::addColumn<double>("height");
        // Of the 27 px, 6 go to margins and 21 hold three graphemes, so six letters wrap into two
        // lines: 2 × 16 + 6 = 38.
        QTest::newRow("wraps at width less margins")
            << R"({"type":"text","content":"abcdef"})" << 6.0 + 21 << true << 2 * 16.0 + 6;
        // 5 px less the margins would be negative, so the text is wrapped at 0.1. Each grapheme
        // then takes a line of its own, three in all.
        QTest::newRow("5 px measures at 0.1") << R"({"type":"text","content":"abc"})" << 5.0 << true << 3 * 16.0 + 6;
        // The bleed on both sides comes off the width too, leaving 45. Six graphemes take 42 and
        // the seventh wraps.
        QTest::newRow("italic bleed narrows")
            << R"({"type":"text","content":"abcdefg","fontStyle":true})"
            << 6.0 + 45 + 2 * labelItalicHorizontalBleed(true, 14) << true << 2 * 16.0 + 6;
        // One line needs 16 + 6 = 22; only with the enforce flag set is that raised to 24.
        QTest::newRow("minimum 24") << R"({"type":"text","content":"a"})" << 100.0 << true << 24.0;
        QTest::newRow("no minimum") << R"({"type":"text","content":"a"})" << 100.0 << false << 22.0;
        // Spread lines wrap without their letter spacing: 21 px hold three graphemes of 7, so
        // seven letters make three lines. Counting the 9 of spacing would leave one letter per
        // line.
        QTest::newRow("spread lines") << R"({"type":"text","content":"abcdefg","textAlign":3,"letterSpacing":9})"
                                      << 6.0 + 21 << false << 3 * 16.0 + 6;
        QTest::newRow("serial prefix") << R"({"type":"serial_number","content":"","prefixCode":"abcdef"})" << 6.0 + 21
                                       << true << 2 * 16.0 + 6;
        // Vertical rows do not wrap, so a width of 1 changes nothing. Two rows of 7 with 2 between
        // them and 6 of margins give 22.
        QTest::newRow("vertical ignores width")
            << R"({"type":"text","content":"ab\nab","textReversed":true})" << 1.0 << false << 7 + 2 + 7 + 6.0;
    }
    void requiredOuterHeight()
    {
        QFETCH(QString, json);
        QFETCH(double, width);
        QFETCH(bool, enforce);
        QFETCH(double, height);
        QCOMPARE(computeTextLikeRequiredOuterHeightForWidth(element(json.toUtf8().constData()), width, enforce, engine),
                 height);
    }

    void contentForMetrics_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("text");
        QTest::newRow("text content") << R"({"type":"text","content":"hi"})"
                                      << "hi";
        QTest::newRow("text without content") << R"({"type":"text"})"
                                              << " ";
        // Here blank serial content is returned as it stands, whereas the serial bounds further
        // down trim it and use the prefix.
        QTest::newRow("serial content untrimmed") << R"({"type":"serial_number","content":"  "})"
                                                  << "  ";
        QTest::newRow("serial empty prefix") << R"({"type":"serial_number","content":"","prefixCode":""})"
                                             << "";
        QTest::newRow("serial default") << R"({"type":"serial_number"})"
                                        << "123456";
        QTest::newRow("typed time") << R"({"type":"time","content":" ABC "})"
                                    << "ABC";
    }
    void contentForMetrics()
    {
        QFETCH(QString, json);
        QFETCH(QString, text);
        QCOMPARE(textLikeContentForMetrics(element(json.toUtf8().constData())), text);
    }

    void serialBoundsFollowTrimmedContentOrPrefix_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QSizeF>("size");
        // Trimming drops the last newline, so three lines remain instead of four. The widest has
        // nine graphemes: 63 + 6 = 69 wide and 48 + 6 = 54 high.
        QTest::newRow("widest line and all lines")
            << R"({"type":"serial_number","content":"  AB01\nAB02\nAB0345678\n"})" << QSizeF(9 * 7 + 6, 3 * 16 + 6);
        QTest::newRow("blank content uses the prefix")
            << R"({"type":"serial_number","content":"   ","prefixCode":"abcdefgh"})" << QSizeF(62, 24);
        // The fallback 123456 at size 4 is only 6 × 2 + 6 = 18 wide and 4 + 2 + 6 = 12 high, so
        // both minimums apply.
        QTest::newRow("nothing gives 123456 at least 40")
            << R"({"type":"serial_number","content":"","fontSize":4})" << QSizeF(40, 24);
    }
    void serialBoundsFollowTrimmedContentOrPrefix()
    {
        QFETCH(QString, json);
        QFETCH(QSizeF, size);
        Json serial = element(json.toUtf8().constData());
        recalcSerialNumberLabelElementBounds(serial, engine);
        QCOMPARE(QSizeF(serial["width"].get<double>(), serial["height"].get<double>()), size);
    }

    void timeBoundsFollowTheShownText_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("typed text trimmed") << R"({"type":"time","content":"  8:00:00 "})" << QSizeF(7 * 7 + 6, 24);
        // A blank time element is measured by its date stamp. The stamp is 16 characters long and
        // the fake engine gives each the same width, so the current time does not affect the
        // result.
        QTest::newRow("stamp when blank")
            << R"({"type":"time","content":"  ","dateFormat":"YYYY-MM-DD HH:MM"})" << QSizeF(16 * 7 + 6, 24);
        // In vertical text each of the five characters takes a line height along the row: 5 × 16 +
        // 6 = 86.
        QTest::newRow("vertical stamp") << R"({"type":"time","dateFormat":"HH:MM","textReversed":true})"
                                        << QSizeF(5 * 16 + 6, 24);
    }
    void timeBoundsFollowTheShownText()
    {
        QFETCH(QString, json);
        QFETCH(QSizeF, size);
        Json time = element(json.toUtf8().constData());
        recalcTimeLabelElementBounds(time, engine);
        QCOMPARE(QSizeF(time["width"].get<double>(), time["height"].get<double>()), size);
        // Refitting after a direction change must agree with the time bounds, so a second pass
        // leaves the size as it was.
        recalcLabelTextLikeElementBoundsAfterDirection(time, engine);
        QCOMPARE(QSizeF(time["width"].get<double>(), time["height"].get<double>()), size);
    }

    void directionChangeRefitsByType()
    {
        // Two vertical graphemes make 2 × 16 + 6 = 38, raised to 40.
        Json text = element(R"({"type":"text","content":"ab","textReversed":true})");
        recalcLabelTextLikeElementBoundsAfterDirection(text, engine);
        QCOMPARE(text["width"].get<double>(), 40.0);
        // A type that holds no text is left alone, even with textReversed set.
        Json shape = element(R"({"type":"shape","textReversed":true})");
        recalcLabelTextLikeElementBoundsAfterDirection(shape, engine);
        QVERIFY(!shape.contains("width"));
    }

    void wrongKindLeavesTheElementUnchanged()
    {
        // The unreadable fontSize must be found before the new content is stored; otherwise the
        // throw would leave an element changed by half.
        Json text = element(R"({"type":"text","content":"old","fontSize":"big"})");
        const std::string before = encodeLabelJson(text);
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, applyTextLabelContentChange(text, "new", engine));
        QCOMPARE(encodeLabelJson(text), before);
        // textAlign must be an integer, so 1.0 throws although its value is whole.
        Json integerAlign = element(R"({"type":"text","textAlign":1.0})");
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, recalcTextLabelHeight(integerAlign, engine));
        Json notAMap = Json::array();
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, recalcTextLabelHeight(notAMap, engine));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestTextLabelTextMetrics)
#include "test_text_label_text_metrics.moc"
