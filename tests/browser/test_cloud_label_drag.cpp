/*
 * Builds the picture and the drag object of a cloud label tile and reads both back as data. The
 * first test renders the picture for grid and list and checks its geometry and transparency; the
 * second creates a whole drag and compares it with what the clipboard code makes for the same
 * label.
 */
#include "browser/cloud_browser_clipboard.h"
#include "browser/cloud_label_drag.h"

#include "support/test_main.h"

#include <QDrag>
#include <QMimeData>
#include <QtTest>

#include <memory>

// The image and data of a carried label tile, made without running the drag (which holds the event loop).
class TestCloudLabelDrag : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void theImageIsTheTileInItsBoxHeldWhereGrabbed_data()
    {
        QTest::addColumn<bool>("list");
        QTest::addColumn<int>("rowHeight");
        QTest::addColumn<QPoint>("grab");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("box");
        // A grid tile is given row height 0 and still has the box 210 × 247, while in the list row
        // the 88 becomes the height of the box.
        QTest::newRow("grid") << false << 0 << QPoint(30, 40) << 1.0 << QSize(210, 247);
        QTest::newRow("grid, sharp screen") << false << 0 << QPoint(0, 0) << 2.0 << QSize(210, 247);
        QTest::newRow("list") << true << 88 << QPoint(300, 20) << 1.0 << QSize(320, 88);
    }
    void theImageIsTheTileInItsBoxHeldWhereGrabbed()
    {
        QFETCH(bool, list);
        QFETCH(int, rowHeight);
        QFETCH(QPoint, grab);
        QFETCH(qreal, ratio);
        QFETCH(QSize, box);
        LabelFileTileFields fields;
        fields.title = "Shelf";
        fields.sourceText = "Cloud";
        const CloudLabelDragImage image = cloudLabelDragImage(fields, list, rowHeight, grab, ratio);
        QCOMPARE(image.tileBox.size(), box);
        QCOMPARE(image.hotSpot, image.tileBox.topLeft() + grab);
        QCOMPARE(image.pixmap.devicePixelRatio(), ratio);
        QVERIFY(QRect(QPoint(), image.pixmap.deviceIndependentSize().toSize()).contains(image.tileBox));
        const QImage pixels = image.pixmap.toImage();
        // Points are in logical pixels and the image in device pixels: at ratio 2 the point (10,
        // 20) is read from pixel (20, 40).
        auto alphaAt = [&](QPoint p) { return qAlpha(pixels.pixel(p * ratio)); };
        // The tile shows through at 85 %; a faint shadow lies under it; the corners are clear.
        QVERIFY2(std::abs(alphaAt(image.tileBox.center()) - 217) <= 6,
                 qPrintable(QString::number(alphaAt(image.tileBox.center()))));
        // QRect::bottom() is the last row inside the box, so this reads the fourth row below it.
        const int shadow = alphaAt(QPoint(image.tileBox.center().x(), image.tileBox.bottom() + 4));
        QVERIFY2(shadow > 0 && shadow < 100, qPrintable(QString::number(shadow)));
        QCOMPARE(alphaAt(QPoint(0, 0)), 0);
    }

    void theDragCarriesTheRow()
    {
        CloudLabelItem item;
        item.id = "L7";
        item.title = "Seven";
        item.version = 3;
        // With no parent and no run, the drag must be owned here; it owns its mime data in turn
        // and frees it.
        std::unique_ptr<QDrag> drag(cloudLabelDrag(nullptr, item, {}, false, 0, QPoint(5, 6), 1));
        std::unique_ptr<QMimeData> expected(CloudBrowserClipboard::dragData(item));
        QCOMPARE(drag->mimeData()->formats(), expected->formats());
        const QString format = expected->formats().first();
        QCOMPARE(drag->mimeData()->data(format), expected->data(format));
        // The grab point counts from the tile, whose box starts one shadow margin in from the left
        // and top of the picture.
        QCOMPARE(drag->hotSpot(),
                 QPoint(5, 6) + QPoint(CloudLabelDragImage::shadowMargin, CloudLabelDragImage::shadowMargin));
        QCOMPARE(drag->pixmap().deviceIndependentSize().toSize().width(), 210 + 2 * CloudLabelDragImage::shadowMargin);
    }
};

QEMBRA_TEST_MAIN(TestCloudLabelDrag)
#include "test_cloud_label_drag.moc"
