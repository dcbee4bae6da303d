#include "model/label_fonts.h"
#include "model/label_json.h"
#include "model/qt_text_engine.h"

#include "support/test_main.h"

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

    // A capture lays out its texts on worker threads after registering, on one thread, every family the
    // label's texts use, also those only a table implies.
    void aLabelsFamiliesAreRegisteredTogether()
    {
        QVERIFY(QFont::substitutes(QStringLiteral("SimSun")).isEmpty());
        // Table cells that name no family are laid out in SimSun.
        ensureLabelFamiliesRegisteredFor(decodeLabelJson(R"({"elements":[{"type":"table","rowCount":1}]})"));
        const QStringList song{QStringLiteral("ar pl uming cn")};
        QCOMPARE(QFont::substitutes(QStringLiteral("SimSun")), song);
        QCOMPARE(QFont::substitutes(QStringLiteral("FangSong")), song); // its fallback face, not its own yet

        ensureLabelFamiliesRegisteredFor(decodeLabelJson(
            R"({"elements":[{"type":"text","fontFamily":null},
                            {"type":"table","tableCellTextStyle":[[{}, {"fontFamily":"fangsong"}]]}]})"));
        QCOMPARE(QFont::substitutes(QStringLiteral("FangSong")), QStringList{QStringLiteral("cwtexfangsong")} + song);
    }
};

QEMBRA_TEST_MAIN(TestLabelFonts)
#include "test_label_fonts.moc"
