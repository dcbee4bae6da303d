/*
 * Checks how element kinds map to the type names stored in label data, and which traits each kind
 * has. The loops run over the enumerators by number, so they rely on the kinds being contiguous
 * from zero with Unknown last. A kind added before Unknown is therefore covered by itself, and the
 * trait lists have to be extended when it has one of those traits.
 */
#include "helper_label_maps.h"

#include "model/element_kinds.h"
#include "model/map_readers.h"

#include "support/test_main.h"

#include <QtTest>

class TestElementKinds : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyKindReadsBackFromItsType()
    {
        for (int i = 0; i < int(ElementKind::Unknown); ++i) {
            const auto kind = ElementKind(i);
            // The name is built from pointer and length, so it need not end in a null character.
            const QString type =
                QString::fromUtf8(elementKindType(kind).data(), qsizetype(elementKindType(kind).size()));
            QVERIFY(!type.isEmpty());
            QCOMPARE(elementKindOfType(type), kind);
            const Json typeValue = type.toStdString();
            QCOMPARE(elementKindOfValue(&typeValue), kind);
        }
        QCOMPARE(elementKindOfType(QStringLiteral("sticker")), ElementKind::Unknown);
        // Type names are matched with their case: "text" is a kind, "Text" is not.
        QCOMPARE(elementKindOfType(QStringLiteral("Text")), ElementKind::Unknown);
        QCOMPARE(elementKindOfType(QString()), ElementKind::Unknown);
    }

    void valueOfAnotherKindIsUnknownWithoutError()
    {
        const Json number = 3;
        QCOMPARE(elementKindOfValue(&number), ElementKind::Unknown);
        QCOMPARE(elementKindOfValue(nullptr), ElementKind::Unknown);
        // Reading a whole element is stricter than reading a single value: a type of the wrong
        // JSON kind throws here, while a missing type still gives Unknown.
        QVERIFY_THROWS_EXCEPTION(LabelDataTypeError, labelElementKind(jsonFrom(R"({"type":3})")));
        QCOMPARE(labelElementKind(jsonFrom("{}")), ElementKind::Unknown);
    }

    void textLikeKindsAreTheTypedTexts()
    {
        QStringList textLike, styled, inlineEdited, onCanvas;
        // The bound includes Unknown, so the lists below also prove that it has none of these
        // traits.
        for (int i = 0; i <= int(ElementKind::Unknown); ++i) {
            const ElementKindTraits &traits = elementKindTraits(ElementKind(i));
            const QString type = QString::fromUtf8(traits.type.data(), qsizetype(traits.type.size()));
            if (traits.textLike)
                textLike << type;
            if (traits.carriesTextStyle)
                styled << type;
            if (traits.inlineEditor != ElementInlineEditor::None)
                inlineEdited << type;
            if (traits.drawnOnCanvas)
                onCanvas << type;
        }
        // The lists are filled in enumerator order, so reordering the enum fails these comparisons
        // too.
        QCOMPARE(textLike, QStringList({"text", "time", "serial_number"}));
        QCOMPARE(styled, QStringList({"text", "time", "serial_number", "barcode", "qrcode", "table"}));
        QCOMPARE(inlineEdited, QStringList({"text", "time", "serial_number", "table"}));
        QCOMPARE(onCanvas,
                 QStringList({"text", "time", "serial_number", "barcode", "qrcode", "image", "shape", "table"}));
    }
};

QEMBRA_TEST_MAIN(TestElementKinds)
#include "test_element_kinds.moc"
