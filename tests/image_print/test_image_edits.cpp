/*
 * Checks the image editing functions from plain arithmetic up to encoded PNG bytes, then the list
 * and the number field that use such results. Data tables pin down the rectangles of cropPixels
 * and splitCells; later tests use these two functions to compute the regions that the real crops
 * and tiles must match. Pictures come from helper_image_print and share one temporary folder, so
 * the tests use different file names in it. EditedImageStore has its own folder, which the storing
 * tests inspect directly.
 */
#include "helper_image_print.h"

#include "image_print/image_edit_processing.h"
#include "image_print/image_print_list.h"
#include "image_print/image_text_composition.h"
#include "image_print/split_int_stepper_field.h"

#include "support/test_main.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

// Crop, split and caption of a picture file, where their results are kept, and the number field of the dialogs.
class TestImageEdits : public QObject {
    Q_OBJECT
    QTemporaryDir _folder;

private Q_SLOTS:
    // Fractions are left, top, right, bottom. The left edge is rounded down (9.99 gives 9) and the
    // right edge 75.5 goes up to 76, so the middle part is 76 - 25 = 51 wide. When right falls
    // before left, as 2 before 5, the size is held at one pixel.
    void cropsKeepAtLeastOnePixel_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QList<double>>("fractions");
        QTest::addColumn<QRect>("pixels");
        QTest::newRow("left 0.999") << QSize(10, 10) << QList<double>{0.999, 0, 1, 1} << QRect(9, 0, 1, 10);
        QTest::newRow("a middle part") << QSize(100, 50) << QList<double>{0.25, 0.1, 0.755, 0.5} << QRect(25, 5, 51, 20);
        QTest::newRow("edges past each other") << QSize(10, 10) << QList<double>{0.5, 0.5, 0.2, 0.2} << QRect(5, 5, 1, 1);
    }
    void cropsKeepAtLeastOnePixel()
    {
        QFETCH(QSize, picture);
        QFETCH(QList<double>, fractions);
        QFETCH(QRect, pixels);
        QCOMPARE(cropPixels({fractions[0], fractions[1], fractions[2], fractions[3]}, picture), pixels);
    }

    // N lines make N + 1 parts. Two lines over 100 pixels put the edges at 0, 33, 66 and 100, so
    // the last column gets the extra pixel. Four lines over 3 pixels put them at 0, 0, 1, 1, 2 and
    // 3; the two rows of no height are left out.
    void splitsSkipEmptyRowsAndColumns_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        QTest::addColumn<QList<QRect>>("cells");
        QTest::newRow("100 wide, 2 lines") << QSize(100, 10) << 0 << 2
                                           << QList<QRect>{{0, 0, 33, 10}, {33, 0, 33, 10}, {66, 0, 34, 10}};
        QTest::newRow("3 high, 4 lines") << QSize(2, 3) << 4 << 0
                                         << QList<QRect>{{0, 0, 2, 1}, {0, 1, 2, 1}, {0, 2, 2, 1}};
        QTest::newRow("no lines") << QSize(7, 5) << 0 << 0 << QList<QRect>{{0, 0, 7, 5}};
        // Cells run along the top row first and then the next, which also fixes the order of the
        // tiles.
        QTest::newRow("row major") << QSize(4, 4) << 1 << 1
                                   << QList<QRect>{{0, 0, 2, 2}, {2, 0, 2, 2}, {0, 2, 2, 2}, {2, 2, 2, 2}};
    }
    void splitsSkipEmptyRowsAndColumns()
    {
        QFETCH(QSize, picture);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        QFETCH(QList<QRect>, cells);
        QCOMPARE(splitCells(picture, horizontal, vertical), cells);
    }

    // A crop to the full area and a crop of an absent file both return an empty result, and the
    // store's folder lists the same files as before.
    void theWholeRectangleWritesNothing()
    {
        const QString path = writePicture(_folder.path(), "whole.png", patternPicture({20, 10}));
        const QStringList before = QDir(EditedImageStore::folder()).entryList(QDir::Files);
        QVERIFY(!cropImageFileToPng(path, {0, 0, 1, 1}));
        QVERIFY(!cropImageFileToPng(_folder.filePath("missing.png"), {0.5, 0, 1, 1}));
        QCOMPARE(QDir(EditedImageStore::folder()).entryList(QDir::Files), before);
    }

    void tilesHoldTheSourcePixels()
    {
        const QImage source = patternPicture({30, 21});
        const QString path = writePicture(_folder.path(), "trip.beach.jpg.png", source);
        // One horizontal and two vertical lines over 30 x 21 give six tiles: columns of 10, and
        // rows of 10 and 11.
        const auto tiles = splitImageFileToPngTiles(path, 1, 2);
        QVERIFY(tiles);
        const QList<QRect> cells = splitCells(source.size(), 1, 2);
        QCOMPARE(tiles->size(), cells.size());
        for (int i = 0; i < cells.size(); ++i) {
            // QImage comparison takes the pixel format into account, so the decoded PNG is first
            // brought to the source's RGB32.
            const QImage tile = QImage::fromData(tiles->at(i), "PNG").convertToFormat(QImage::Format_RGB32);
            QCOMPARE(tile, source.copy(cells[i]));
        }
        const auto cropped = cropImageFileToPng(path, {0.5, 0.5, 1, 1});
        QVERIFY(cropped);
        QCOMPARE(QImage::fromData(*cropped, "PNG").convertToFormat(QImage::Format_RGB32),
                 source.copy(cropPixels({0.5, 0.5, 1, 1}, source.size())));
    }

    // Two numberings are in play: display names count from 1, stored file names from 0. The
    // display name loses just its last suffix, so "trip.beach.jpg" gives "trip.beach_1.png", and
    // "scan" without a suffix is kept whole. The single digits passed as tiles show that the bytes
    // are stored without being decoded.
    void tilesAreNamedAfterThePicture()
    {
        const auto refs = EditedImageStore::storeTiles({"1", "2", "3", "4"}, "trip.beach.jpg");
        QVERIFY(refs);
        QStringList names;
        for (const PickedImageRef &ref : *refs) {
            names << ref.displayName;
            QVERIFY(QFileInfo(ref.filePath).fileName().startsWith("img_split_"));
            QCOMPARE(QFileInfo(ref.filePath).dir().path(), EditedImageStore::folder());
        }
        QCOMPARE(names, QStringList({"trip.beach_1.png", "trip.beach_2.png", "trip.beach_3.png", "trip.beach_4.png"}));
        QVERIFY(refs->at(0).filePath.endsWith("_0.png") && refs->at(3).filePath.endsWith("_3.png"));
        QCOMPARE(splitTileDisplayName("scan", 0), QStringLiteral("scan_1.png"));
    }

    // Stores in one millisecond stay apart, in a folder only its owner can enter.
    void storesNeverOverwrite()
    {
        // The five stores follow each other directly, so a name built from the time alone could
        // repeat. Distinct paths and intact contents together show that no result replaced
        // another.
        QStringList paths;
        for (int i = 0; i < 5; ++i)
            paths << *EditedImageStore::storeCropped(QByteArray::number(i));
        QCOMPARE(QSet<QString>(paths.begin(), paths.end()).size(), 5);
        for (int i = 0; i < 5; ++i) {
            QFile file(paths[i]);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray::number(i));
            QVERIFY(QFileInfo(paths[i]).fileName().startsWith("img_crop_"));
        }
        const QFileInfo folder(EditedImageStore::folder());
        // Masks out the owner's bits; what remains must be empty.
        QCOMPARE(folder.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                                         | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }

    // An animation keeps its frames: apngdis splits the cropped result into its frames again.
    void anAnimationStaysAnimated()
    {
        QImage red(8, 6, QImage::Format_RGB32), blue(8, 6, QImage::Format_RGB32);
        red.fill(Qt::red);
        blue.fill(Qt::blue);
        QFile gif(_folder.filePath("wave.gif"));
        QVERIFY(gif.open(QIODevice::WriteOnly));
        gif.write(animatedGif({red, blue}, 10));
        // Closing writes buffered bytes to disk; the crop below opens the file by name and needs
        // it complete.
        gif.close();
        const auto png = cropImageFileToPng(gif.fileName(), {0.5, 0, 1, 1});
        QVERIFY(png);
        QTemporaryDir frames;
        QFile out(frames.filePath("crop.png"));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(*png);
        out.close();
        // An ordinary PNG reader would show one picture, so apngdis writes the frames out as
        // frame1.png, frame2.png and so on beside its input.
        runTool("apngdis", {out.fileName(), "frame"});
        const QImage first(frames.filePath("frame1.png")), second(frames.filePath("frame2.png"));
        // The crop keeps the right half, 8 to 4 pixels wide, in both frames; the absence of a
        // third file fixes the frame count.
        QCOMPARE(first.size(), QSize(4, 6));
        QCOMPARE(QColor(first.pixel(1, 1)), QColor(Qt::red));
        QCOMPARE(QColor(second.pixel(1, 1)), QColor(Qt::blue));
        QVERIFY(!QFileInfo::exists(frames.filePath("frame3.png")));
    }

    // A result for a slot that was removed or now holds another picture changes nothing.
    void resultsForAnotherSlotAreDropped()
    {
        ImagePrintList list;
        list.mergePicked({{"/a.png", "a.png"}, {"/b.png", "b.png"}});
        const PickedImageRef captured{"/a.png", "a.png"};
        // After the removal slot 0 holds /b.png, so a result captured for /a.png no longer fits
        // there. Index 3 lies past the end of the list and must be refused as well.
        list.removeAt(0);
        QVERIFY(!list.replacePicture(0, captured, {"/crop.png", "a.png"}));
        QVERIFY(!list.replaceByTiles(0, captured, {{"/t1.png", "a_1.png"}}));
        QVERIFY(!list.replacePicture(3, captured, {"/crop.png", "a.png"}));
        QCOMPARE(list.slots().size(), 1);
        QCOMPARE(list.slots().first().ref.filePath, QStringLiteral("/b.png"));
        list.setSelectedScaleEqual(false);
        list.setSelectedDirIndex(2);
        QVERIFY(list.replacePicture(0, {"/b.png", "b.png"}, {"/crop.png", "b.png"}));
        // A fitting result swaps the picture but keeps the slot's own settings, here no equal
        // scaling and direction index 2.
        QCOMPARE(list.slots().first(), (PickedSlot{{"/crop.png", "b.png"}, false, 2}));
    }

    // The scale s is picture width divided by preview width: 2000 / 500 = 4 turns font size 20
    // into 80 and the margin of 12 into 48. At s = 0.5 a font of 8 would become 4 but is held at
    // 8, while the margin still shrinks to 6. A preview width of 0 counts as s = 1.
    void captionsScaleWithThePicture_data()
    {
        QTest::addColumn<int>("pictureWidth");
        QTest::addColumn<double>("previewWidth");
        QTest::addColumn<double>("fontSize");
        QTest::addColumn<double>("fontPx");
        QTest::addColumn<double>("margin");
        QTest::newRow("s = 4") << 2000 << 500.0 << 20.0 << 80.0 << 48.0;
        QTest::newRow("s = 0.5") << 200 << 400.0 << 20.0 << 10.0 << 6.0;
        QTest::newRow("8 stays 8") << 200 << 400.0 << 8.0 << 8.0 << 6.0;
        QTest::newRow("no preview width") << 300 << 0.0 << 20.0 << 20.0 << 12.0;
    }
    void captionsScaleWithThePicture()
    {
        QFETCH(int, pictureWidth);
        QFETCH(double, previewWidth);
        QFETCH(double, fontSize);
        QFETCH(double, fontPx);
        QFETCH(double, margin);
        const CaptionScale scale = captionScale(pictureWidth, previewWidth, fontSize);
        QCOMPARE(scale.fontPx, fontPx);
        QCOMPARE(scale.marginPx, margin);
    }

    // The caption is drawn into the picture at its own size; a right offset of 99 % ends at the right edge.
    void captionsAreDrawnIntoThePicture()
    {
        QImage white(400, 200, QImage::Format_RGB32);
        white.fill(Qt::white);
        const QString path = writePicture(_folder.path(), "caption.png", white);
        // A caption of nothing but white space yields no picture.
        QVERIFY(!composeImageWithTextPng(path, {"   \n ", 20}));
        // The preview width of 400 equals the picture width, so font size and margin are used
        // unscaled.
        ImageCaption caption{"WWWW", 20, 2, 1, 99, 0, 400};
        const auto png = composeImageWithTextPng(path, caption);
        QVERIFY(png);
        const QImage out = QImage::fromData(*png, "PNG");
        QCOMPARE(out.size(), white.size());
        // These starting values lie outside the picture, so an image without dark pixels leaves
        // right at -1 and fails the check.
        int right = -1, left = out.width();
        for (int y = 0; y < out.height(); ++y)
            for (int x = 0; x < out.width(); ++x)
                if (qGray(out.pixel(x, y)) < 128) {
                    right = std::max(right, x);
                    left = std::min(left, x);
                }
        QVERIFY2(right >= out.width() - 4, qPrintable(QString::number(right)));
        caption.horizontalOffset = 0;
        caption.horizontalAlign = 0;
        const QImage atLeft = QImage::fromData(*composeImageWithTextPng(path, caption), "PNG");
        int firstDark = atLeft.width();
        for (int y = 0; y < atLeft.height(); ++y)
            for (int x = 0; x < atLeft.width(); ++x)
                if (qGray(atLeft.pixel(x, y)) < 128)
                    firstDark = std::min(firstDark, x);
        // The margin is 12 pixels at this scale; up to 4 more are allowed for the blank space in
        // front of the first letter.
        QVERIFY2(firstDark >= 12 && firstDark <= 16, qPrintable(QString::number(firstDark)));
    }

    // The number field: what typing, Enter and the arrows report, and the text it then shows.
    void stepperReportsClampedNumbers_data()
    {
        QTest::addColumn<int>("minimum");
        QTest::addColumn<int>("value");
        // Typed after clearing (a leading "+" keeps the text); "\n" is Enter, "^" the up arrow, "v" the down.
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QList<int>>("reported");
        QTest::addColumn<QString>("text");
        // 1 and 15 are reported as typed; 150 is cut to 99, and the owner's setValue then replaces
        // the text.
        QTest::newRow("150 at 40") << 0 << 40 << "150" << QList<int>{1, 15, 99} << "99";
        // The value is 99 already, so the clamped 999 is no change: nothing is reported and the
        // text stays until Enter tidies it, as the next row shows.
        QTest::newRow("999 at 99 reports nothing") << 0 << 99 << "+9" << QList<int>{} << "999";
        QTest::newRow("999 at 99, Enter") << 0 << 99 << "+9\n" << QList<int>{} << "99";
        QTest::newRow("cleared and Enter") << 0 << 40 << "\n" << QList<int>{0} << "0";
        QTest::newRow("minus alone") << -99 << 5 << "-\n" << QList<int>{0} << "0";
        QTest::newRow("minus alone while typing") << -99 << 5 << "-" << QList<int>{} << "-";
        // With a minimum of 0 the minus sign is not accepted, so the 3 arrives as a positive
        // number.
        QTest::newRow("minus refused") << 0 << 5 << "-3" << QList<int>{3} << "3";
        QTest::newRow("letters and points refused") << -99 << 5 << "a1.x 2" << QList<int>{1, 12} << "12";
        // The first 0 is reported, "00" is the same value and stays silent, and "007" reports 7
        // and is rewritten as "7".
        QTest::newRow("007") << 0 << 5 << "007" << QList<int>{0, 7} << "7";
        // Unlike typing, an arrow reports even when the limit leaves the value unchanged.
        QTest::newRow("up at 99") << 0 << 99 << "+^" << QList<int>{99} << "99";
        QTest::newRow("down at the minimum") << -99 << -99 << "+v" << QList<int>{-99} << "-99";
        // The field was cleared, yet the arrow works from the value 99 and leaves the empty text
        // as it is.
        QTest::newRow("an arrow leaves another text alone") << 0 << 99 << "^" << QList<int>{99} << "";
        // The digits exceed the range of an int, but the result is still the maximum of 99, not 0
        // or a wrapped number.
        QTest::newRow("too long to parse") << 0 << 7 << "99999999999\n" << QList<int>{9, 99} << "99";
    }
    void stepperReportsClampedNumbers()
    {
        QFETCH(int, minimum);
        QFETCH(int, value);
        QFETCH(QString, keys);
        QFETCH(QList<int>, reported);
        QFETCH(QString, text);
        QList<int> heard;
        // The callback needs the field it belongs to, which does not exist while its constructor
        // arguments are built. It captures this pointer by reference, and the pointer is set right
        // after construction, before the first key.
        SplitIntStepperField *field = nullptr;
        // The owner stores what it hears and shows the field again with it.
        SplitIntStepperField owner(value, minimum, [&](int number) {
            heard << number;
            field->setValue(number);
        });
        field = &owner;
        owner.show();
        if (!keys.startsWith('+'))
            owner.input()->clear();
        // Skips the "+" marker. The characters for Enter and the arrows, including the letter v,
        // cannot be typed as text in this test.
        for (const QChar key : QStringView(keys).mid(keys.startsWith('+') ? 1 : 0)) {
            if (key == '\n')
                QTest::keyClick(owner.input(), Qt::Key_Return);
            else if (key == '^')
                QTest::mouseClick(owner.upArrow(), Qt::LeftButton);
            else if (key == 'v')
                QTest::mouseClick(owner.downArrow(), Qt::LeftButton);
            else
                QTest::keyClicks(owner.input(), QString(key));
        }
        QCOMPARE(owner.input()->text(), text);
        QCOMPARE(heard, reported);
    }
};

QEMBRA_TEST_MAIN(TestImageEdits)
#include "test_image_edits.moc"
