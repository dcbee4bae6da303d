/*
 * Checks that Chinese text wraps between words and not inside them. keepWordsWhole puts invisible
 * word joiners between characters that belong together, and a line cannot break at a joiner. One
 * test compares the joiners placed with a written table; the other lays the text out at many
 * widths and looks at where its lines really end.
 */
#include "platform/word_breaks.h"

#include "support/test_main.h"
#include "support/wrapped_lines.h"

#include <QtTest>

namespace {

// The text as written in the table below: "~" stands for the invisible word joiner.
QString withJoiners(const QString &written)
{
    // The copy is needed because replace() changes the string it is called on.
    return QString(written).replace(QLatin1Char('~'), QChar(0x2060));
}

} // namespace

class TestWordBreaks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void wordsOfChineseAreJoined_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("a sentence of words")
            << QStringLiteral("登录后同步你的标签") << QStringLiteral("登~录后同~步你~的标~签");
        QTest::newRow("a word of three characters") << QStringLiteral("标签打印机") << QStringLiteral("标~签打~印机");
        QTest::newRow("punctuation stays apart")
            << QStringLiteral("确定删除该标签文件？") << QStringLiteral("确~定删~除该标~签文~件？");
        QTest::newRow("Latin text unchanged")
            << QStringLiteral("Log in to sync your labels") << QStringLiteral("Log in to sync your labels");
        QTest::newRow("mixed text") << QStringLiteral("Qembra 标签 (v2)") << QStringLiteral("Qembra 标~签 (v2)");
        QTest::newRow("a number and its measure word")
            << QStringLiteral("两列及以上时有效") << QStringLiteral("两~列~及以~上时有~效");
        // With no dictionary word to go by, the characters are all joined, so the text stays in
        // one piece.
        QTest::newRow("a word the dictionary lacks") << QStringLiteral("列间距") << QStringLiteral("列~间~距");
        // This character takes two 16-bit units in a QString; joiners belong before and after the
        // pair, and one between the halves would destroy it.
        QTest::newRow("a character beyond 16 bits stays whole")
            << QStringLiteral("我\U00020000你") << QStringLiteral("我~\U00020000~你");
        QTest::newRow("empty") << QString() << QString();
    }
    void wordsOfChineseAreJoined()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(keepWordsWhole(text), withJoiners(kept));
    }

    void linesBreakBetweenWordsOnly_data()
    {
        // Each word listed has exactly two characters, because the check looks at one character on
        // either side of a line break. A longer word would never match and so would go unchecked.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("prompt") << QStringLiteral("登录后同步你的标签")
                                << QStringList{QStringLiteral("登录"), QStringLiteral("同步"), QStringLiteral("标签")};
        QTest::newRow("question") << QStringLiteral("确定删除该标签文件？已保存到云端的标签也会在云端删除。")
                                  << QStringList{QStringLiteral("删除"), QStringLiteral("标签"),
                                                 QStringLiteral("保存")};
        QTest::newRow("column spacing hint")
            << QStringLiteral("两列之间的间距（毫米），0 到 10。两列及以上时有效。")
            << QStringList{QStringLiteral("两列"), QStringLiteral("间距"), QStringLiteral("毫米"),
                           QStringLiteral("以上"), QStringLiteral("有效")};
    }
    // At every width from one character up, no line ends inside one of the words; a break between words is kept.
    void linesBreakBetweenWordsOnly()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, words);
        const QString kept = keepWordsWhole(text);
        // The width of one Chinese character in the default font is the measure for the loop,
        // which starts there and grows by a third of it up to about the width of the whole text.
        const qreal character = QFontMetricsF(QFont()).horizontalAdvance(QStringLiteral("标"));
        bool broken = false;
        for (qreal width = character; width < character * text.size(); width += character / 3) {
            const QStringList lines = wrappedLines(kept, QFont(), width);
            // The lines put together give the text without joiners, so wrapping neither loses nor
            // adds a character.
            QCOMPARE(lines.join(QString()), text);
            broken = broken || lines.size() > 1;
            for (qsizetype i = 1; i < lines.size(); ++i) {
                for (const QString &word : std::as_const(words)) {
                    // The last character of one line and the first of the next: a break inside 登录
                    // would leave 登 and 录 here, which together give the word back.
                    const QString across = lines[i - 1].right(1) + lines[i].left(1);
                    QVERIFY2(across != word, qPrintable(lines.join(QLatin1Char('|'))));
                }
            }
        }
        // Unless some width really wrapped the text, the checks in the loop would have compared
        // nothing. This also catches joiners placed so densely that no break is left.
        QVERIFY(broken);
    }
};

QEMBRA_TEST_MAIN(TestWordBreaks)
#include "test_word_breaks.moc"
