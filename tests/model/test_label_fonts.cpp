#include "model/qt_text_engine.h"

#include <QFont>
#include <QtTest>

// Each of the shipped font files is registered when a text first asks for a family that uses it, not at start.
class TestLabelFonts : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void aFamilyIsRegisteredWhenATextFirstAsksForIt()
    {
        QVERIFY(QFont::substitutes(QStringLiteral("DejaVu Sans")).isEmpty());
        QVERIFY(QFont::substitutes(QStringLiteral("KaiTi")).isEmpty());

        TextLayoutStyle plain;
        plain.fontPx = 20;
        qtTextEngine().layoutText(QStringLiteral("Label 标签"), plain);
        // The default face takes its Chinese characters from the shipped sans-serif Chinese face (Qt keeps
        // substitutes in lower case).
        QCOMPARE(QFont::substitutes(QStringLiteral("DejaVu Sans")),
                 QStringList{QStringLiteral("wenquanyi micro hei")});
        QVERIFY(QFont::substitutes(QStringLiteral("KaiTi")).isEmpty());

        TextLayoutStyle kaiti = plain;
        kaiti.family = QStringLiteral("KaiTi");
        const double width = qtTextEngine().layoutText(QStringLiteral("标签"), kaiti).width;
        QCOMPARE(QFont::substitutes(QStringLiteral("KaiTi")), QStringList{QStringLiteral("ar pl ukai cn")});
        QVERIFY(width > 30);
    }
};

QTEST_MAIN(TestLabelFonts)
#include "test_label_fonts.moc"
