/*
 * Checks how a text is split into at most two lines for a given font and pixel width. Each data
 * row names a text that sets the width, and the test measures it with the same font it hands to
 * the function, so the expectations hold whatever font the machine supplies.
 */
#include "forms/elided_two_lines.h"

#include "support/test_main.h"

#include <QFont>
#include <QFontMetrics>
#include <QtTest>

namespace {

QFont captionFont()
{
    QFont font;
    font.setPixelSize(13);
    return font;
}

} // namespace

class TestElidedTwoLines : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Widths are given as the text that just fits (a pixel more, for the fractions of the advances); an
    // expected line ending in "…" is a cut one, of which only the start is known.
    void breaksAtWordsAndCutsTheSecondLine_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fits");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("one short line") << "Shelf"
                                        << "Shelf label" << QStringList{"Shelf"};
        // The width has room for "Shelf lab", yet the second word moves down whole instead of
        // being split.
        QTest::newRow("two lines, the space dropped") << "Shelf label"
                                                      << "Shelf lab" << QStringList{"Shelf", "label"};
        QTest::newRow("a second line that fits is whole")
            << "Office printer upstairs"
            << "Office printer" << QStringList{"Office printer", "upstairs"};
        QTest::newRow("the rest cut on the second line") << "Office printer upstairs near the window"
                                                         << "Office printer" << QStringList{"Office printer", "up…"};
    }

    void breaksAtWordsAndCutsTheSecondLine()
    {
        QFETCH(QString, text);
        QFETCH(QString, fits);
        QFETCH(QStringList, lines);
        const QFont font = captionFont();
        const QFontMetrics metrics(font);
        const int width = metrics.horizontalAdvance(fits) + 1;
        const QStringList shown = elidedTwoLines(text, font, width);
        // Compared first: a failure returns here, so shown[i] below stays within the list.
        QCOMPARE(shown.size(), lines.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            QVERIFY2(metrics.horizontalAdvance(shown[i]) <= width, qPrintable(shown[i]));
            if (lines[i].endsWith(QChar(0x2026))) {
                QVERIFY2(shown[i].endsWith(QChar(0x2026)), qPrintable(shown[i]));
                // For "up…" the line must begin with "up" and end in the ellipsis; how many
                // letters stand between them depends on the font.
                QVERIFY2(shown[i].startsWith(lines[i].chopped(1)), qPrintable(shown[i]));
            } else {
                QCOMPARE(shown[i], lines[i]);
            }
        }
    }
};

QEMBRA_TEST_MAIN(TestElidedTwoLines)
#include "test_elided_two_lines.moc"
