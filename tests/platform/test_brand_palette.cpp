#include "platform/brand_palette.h"

#include "support/test_main.h"

#include <QtTest>

class TestBrandPalette : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Style sheets name an opaque colour by its hex form and a tint with its alpha, which "#rrggbb" would drop.
    void styleSheetNames_data()
    {
        QTest::addColumn<QRgb>("colour");
        QTest::addColumn<QString>("name");
        QTest::newRow("opaque") << brand::blue << QStringLiteral("#0670e8");
        QTest::newRow("tint") << brand::withAlpha(brand::blue, 20) << QStringLiteral("rgba(6, 112, 232, 20)");
        QTest::newRow("clear") << brand::withAlpha(brand::text, 0) << QStringLiteral("rgba(47, 49, 51, 0)");
    }
    void styleSheetNames()
    {
        QFETCH(QRgb, colour);
        QFETCH(QString, name);
        QCOMPARE(brand::css(colour), name);
    }
};

QEMBRA_TEST_MAIN(TestBrandPalette)
#include "test_brand_palette.moc"
