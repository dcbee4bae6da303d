/*
 * Checks the lookup of barcode and 2-D code symbologies by their stored names. Hand-written rows
 * fix what given names must find, and a walk over the symbology table proves that its names lead
 * back to their own rows. Both go through one helper, which picks the lookup for the element kind
 * and turns a missing row into an empty optional. The default name of a kind is put through the
 * same helper.
 */
#include "model/code_symbology.h"

#include "support/test_main.h"

#include <QSet>
#include <QtTest>

#include <optional>

Q_DECLARE_METATYPE(ElementKind)
Q_DECLARE_METATYPE(LabelSymbology)
Q_DECLARE_METATYPE(std::optional<LabelSymbology>)

class TestCodeSymbology : public QObject {
    Q_OBJECT

    static std::optional<LabelSymbology> found(ElementKind kind, const QString &name)
    {
        // A kind other than Barcode takes the 2-D lookup, so a caller has to pass Barcode or
        // QrCode for the result to mean anything.
        const SymbologyTraits *row =
            kind == ElementKind::Barcode ? findBarcodeSymbology(name) : findQrCodeSymbology(name);
        if (!row)
            return std::nullopt;
        return row->symbology;
    }

private Q_SLOTS:
    void storedNamesFindTheirSymbology_data()
    {
        using Found = std::optional<LabelSymbology>;
        QTest::addColumn<ElementKind>("kind");
        QTest::addColumn<QString>("name");
        QTest::addColumn<Found>("symbology");
        const auto bar = ElementKind::Barcode;
        const auto qr = ElementKind::QrCode;
        QTest::newRow("ean13") << bar << "ean13" << Found(LabelSymbology::Ean13);
        QTest::newRow("upca") << bar << "upca" << Found(LabelSymbology::UpcA);
        // The barcode lookup compares the case too, whereas the 2-D rows below find "QR" and
        // "PDF417".
        QTest::newRow("1-D names are exact") << bar << "EAN13" << Found();
        // Each lookup knows the names of its own kind alone; the "code128" row checks the opposite
        // direction.
        QTest::newRow("2-D name as a barcode") << bar << "qr_code" << Found();
        QTest::newRow("qr_code") << qr << "qr_code" << Found(LabelSymbology::QrCode);
        QTest::newRow("qr alias") << qr << "qr" << Found(LabelSymbology::QrCode);
        QTest::newRow("upper-case alias") << qr << "QR" << Found(LabelSymbology::QrCode);
        QTest::newRow("mixed-case data matrix") << qr << "Data_Matrix" << Found(LabelSymbology::DataMatrix);
        QTest::newRow("upper-case pdf417") << qr << "PDF417" << Found(LabelSymbology::Pdf417);
        QTest::newRow("1-D name as a 2-D code") << qr << "code128" << Found();
        QTest::newRow("unknown 2-D name") << qr << "maxicode" << Found();
        QTest::newRow("empty") << qr << "" << Found();
    }
    void storedNamesFindTheirSymbology()
    {
        QFETCH(ElementKind, kind);
        QFETCH(QString, name);
        QFETCH(std::optional<LabelSymbology>, symbology);
        QCOMPARE(found(kind, name), symbology);
    }

    // Lower-case and unique names keep every row reachable, the 2-D lookup lower-casing first.
    void everyRowIsReachableByItsNames()
    {
        QSet<QString> names;
        for (const SymbologyTraits &row : labelSymbologies()) {
            // Comparing addresses demands the table's own row, not an equal copy. It also fails
            // when two rows share a symbology, since one of them would get the other's address.
            QCOMPARE(&symbologyTraits(row.symbology), &row);
            for (const char *name : {row.name, row.alias}) {
                if (!name)
                    continue;
                const QString text = QLatin1String(name);
                // One set serves both kinds, so a name may not appear twice anywhere in the table,
                // be it as a name or as an alias.
                QVERIFY2(!names.contains(text), name);
                names.insert(text);
                QCOMPARE(found(row.kind, text), std::optional(row.symbology));
            }
        }
        QVERIFY(labelSymbologiesOf(ElementKind::Text).empty());
    }

    void defaultsAreRowsOfTheirKind_data()
    {
        QTest::addColumn<ElementKind>("kind");
        QTest::addColumn<LabelSymbology>("symbology");
        QTest::newRow("barcode") << ElementKind::Barcode << LabelSymbology::Code128;
        QTest::newRow("2-D code") << ElementKind::QrCode << LabelSymbology::QrCode;
    }
    void defaultsAreRowsOfTheirKind()
    {
        QFETCH(ElementKind, kind);
        QFETCH(LabelSymbology, symbology);
        // The default has to be a name the lookup accepts, so a renamed row cannot leave it
        // pointing nowhere.
        QCOMPARE(found(kind, defaultSymbologyName(kind)), std::optional(symbology));
        QCOMPARE(defaultSymbologyName(ElementKind::Image), QString());
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestCodeSymbology)
#include "test_code_symbology.moc"
