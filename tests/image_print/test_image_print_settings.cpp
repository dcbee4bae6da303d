/*
 * Checks the image print rules on plain values and an ImagePrintList, with no window opened. Qt
 * Test runs each private slot as a test; where a slot has a twin ending in _data, the twin fills a
 * table first and the slot then runs once per row, reading its columns with QFETCH. The list tests
 * build their state from made-up paths and compare it through short strings of names and ranges.
 * Tests that measure or collect pictures write real files into a temporary folder that goes away
 * with the test. No state is shared between tests, so they can run in any order.
 */
#include "helper_image_print.h"

#include "image_print/dropped_pictures.h"
#include "image_print/image_print_list.h"
#include "image_print/image_print_paper.h"
#include "image_print/image_print_views.h"

#include "support/test_main.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives each name a path under /pictures, so equal names mean equal paths, which is what merging
// compares. No file exists there: the list has to work without reading its pictures.
QList<PickedImageRef> refs(const QStringList &names)
{
    QList<PickedImageRef> list;
    for (const QString &name : names)
        list.append({"/pictures/" + name, name});
    return list;
}

QStringList names(const ImagePrintList &list)
{
    QStringList shown;
    for (const PickedSlot &slot : list.slots())
        shown << slot.ref.displayName;
    return shown;
}

// Puts the committed range and copies into one string, such as "1-3 x1", so a table row can state
// the whole outcome in one column.
QString range(const ImagePrintList &list)
{
    return QStringLiteral("%1-%2 x%3").arg(list.printRangeStart()).arg(list.printRangeEnd()).arg(list.copies());
}

} // namespace

// The image print screen's rules without the screen: sizes and roll heights, the list, the range and copies.
class TestImagePrintSettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Digits and millimetres part ways for an unknown size: the digit strings come back empty,
    // while the page measures fall back to 56 by 30 mm, so a page always has a usable size.
    void paperSizesGiveTheirDigits_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("width");
        QTest::addColumn<QString>("height");
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::newRow("56 roll") << "roll" << "r56" << "56" << "30" << 56.0 << 30.0;
        QTest::newRow("210 roll") << "roll" << "r210" << "210" << "30" << 210.0 << 30.0;
        QTest::newRow("A4") << "fold" << "fold_a4" << "210" << "297" << 210.0 << 297.0;
        QTest::newRow("A5") << "fold" << "fold_a5" << "148" << "210" << 148.0 << 210.0;
        QTest::newRow("unknown size") << "fold" << "r9" << "" << "" << 56.0 << 30.0;
    }
    void paperSizesGiveTheirDigits()
    {
        QFETCH(QString, kind);
        QFETCH(QString, size);
        QFETCH(QString, width);
        QFETCH(QString, height);
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        QCOMPARE(imagePrintWidthDigits(kind, size), width);
        QCOMPARE(imagePrintHeightDigits(kind, size), height);
        QCOMPARE(imagePrintPageWidthMm(kind, size), widthMm);
        QCOMPARE(imagePrintPageHeightMm(kind, size), heightMm);
        // Order counts here, not just membership. A kind other than "fold" gets the roll widths
        // instead of an empty list.
        QCOMPARE(imagePrintSizeIds("fold"), QStringList({"fold_a4", "fold_a5"}));
        QCOMPARE(imagePrintSizeIds("anything"), QStringList({"r56", "r77", "r107", "r148", "r210"}));
    }

    // The height box of a roll: the picture file's proportions at the roll width, shown rounded.
    void rollHeightFollowsThePicture_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("shown");
        // The height is roll width times picture height over picture width: 77 * 4000 / 1000 =
        // 308.
        QTest::newRow("tall on 77") << QSize(1000, 4000) << "r77" << "308";
        // 56 * 10000 / 100 would be 5600 mm, so the upper limit of 3000 shows instead.
        QTest::newRow("very tall on 56 is limited") << QSize(100, 10000) << "r56" << "3000";
        // 56 * 100 / 10000 is 0.56 mm. A result under 1 mm is not raised to 1 but gives way to the
        // default height of 30.
        QTest::newRow("below 1 mm") << QSize(10000, 100) << "r56" << "30";
        // 56 * 3 / 112 is exactly 1.5, which tells rounding apart from cutting off: cutting would
        // show 1.
        QTest::newRow("half rounds up") << QSize(112, 3) << "r56" << "2";
    }
    void rollHeightFollowsThePicture()
    {
        QFETCH(QSize, pixels);
        QFETCH(QString, size);
        QFETCH(QString, shown);
        QTemporaryDir folder;
        const QString path = writePicture(folder.path(), "p.png", pixels, Qt::red);
        const std::optional<double> height =
            rollPageHeightMm(imagePrintPageWidthMm("roll", size), imageFilePixelSize(path));
        QCOMPARE(heightDigitsForDisplay("roll", size, height), shown);
        // A folded sheet has a fixed height, so the height worked out for the roll must not leak
        // into its box.
        QCOMPARE(heightDigitsForDisplay("fold", "fold_a4", height), QStringLiteral("297"));
    }

    void unreadablePicturesHaveNoSize()
    {
        QTemporaryDir folder;
        QFile empty(folder.filePath("empty.png"));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QFile text(folder.filePath("text.png"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();
        // All three paths end in .png, so the extension alone cannot produce a size. The path is
        // passed as the failure message, since the loop would otherwise not tell which file
        // failed.
        for (const QString &path : {folder.filePath("missing.png"), empty.fileName(), text.fileName()})
            QVERIFY2(!imageFilePixelSize(path), qPrintable(path));
    }

    void mergingDropsKnownPaths()
    {
        ImagePrintList list;
        // The first call repeats a path within itself and the second repeats one already listed;
        // both repeats are dropped and the first occurrence keeps its place.
        list.mergePicked(refs({"a.png", "b.png", "a.png"}));
        list.mergePicked(refs({"b.png", "c.png"}));
        QCOMPARE(names(list), QStringList({"a.png", "b.png", "c.png"}));
        // Nothing was selected explicitly, yet the first picture counts as the selected one.
        QCOMPARE(list.effectiveThumbIndex(), 0);
        // The range's end follows the last picture while it is there.
        QCOMPARE(range(list), QStringLiteral("1-3 x1"));
    }

    void removingKeepsAPictureSelected_data()
    {
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("removed");
        QTest::addColumn<QString>("selectedAfter");
        // When the selected picture goes, the one that slides into its place is selected: with
        // index 2 removed, "d.png" moves to 2.
        QTest::newRow("the third of five") << 2 << 2 << "d.png";
        // Nothing follows the last picture, so the selection steps back to the new last one.
        QTest::newRow("the last") << 4 << 4 << "d.png";
        // The selection belongs to the picture, not the index: "d.png" moves from 3 to 2 and stays
        // selected.
        QTest::newRow("one before the selected") << 3 << 0 << "d.png";
        QTest::newRow("one after the selected") << 1 << 3 << "b.png";
        // An index past the end removes nothing and leaves the selection alone.
        QTest::newRow("outside the list") << 1 << 7 << "b.png";
    }
    void removingKeepsAPictureSelected()
    {
        QFETCH(int, selected);
        QFETCH(int, removed);
        ImagePrintList list;
        list.mergePicked(refs({"a.png", "b.png", "c.png", "d.png", "e.png"}));
        list.select(selected);
        list.removeAt(removed);
        QFETCH(QString, selectedAfter);
        QCOMPARE(list.selectedSlot()->ref.displayName, selectedAfter);
    }

    void reorderingKeepsTheSelectedPicture()
    {
        ImagePrintList list;
        list.mergePicked(refs({"A", "B", "C"}));
        list.select(1);
        // The second argument is a gap counted before the picture is taken out: 3 is the gap after
        // the last of three, not an index in the resulting list.
        list.reorder(0, 3); // A dropped behind C
        QCOMPARE(names(list), QStringList({"B", "C", "A"}));
        QCOMPARE(list.effectiveThumbIndex(), 0);
        list.reorder(2, 0);
        QCOMPARE(names(list), QStringList({"A", "B", "C"}));
        QCOMPARE(list.selectedSlot()->ref.displayName, QStringLiteral("B"));
    }

    // The range and copies boxes: typed texts committed, arrows, and the limits after list changes.
    void rangeAndCopiesStayInBounds_data()
    {
        // Each step is "what value", replayed in order on a fresh list. Typed range texts take
        // effect at a "commit" step, while typed copies are committed at once.
        QTest::addColumn<int>("pictures");
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QString>("result");
        QTest::newRow("0 copies") << 1 << QStringList{"copies 0"} << "1-1 x1";
        QTest::newRow("150 copies") << 1 << QStringList{"copies 150"} << "1-1 x99";
        QTest::newRow("cleared copies") << 1 << QStringList{"copies 7", "copies "} << "1-1 x7";
        // The start wins over a smaller end: the end is raised to 5 instead of the two being
        // swapped.
        QTest::newRow("5 to 2") << 5 << QStringList{"start 5", "end 2", "commit"} << "5-5 x1";
        // Merging three pictures has already put the end at 3, so none of the presses may move it.
        QTest::newRow("end arrow stops at the count")
            << 3 << QStringList{"end +1", "end +1", "end +1", "end +1"} << "1-3 x1";
        QTest::newRow("start arrow stops at the end")
            << 3 << QStringList{"end 2", "commit", "start +1", "start +1"} << "2-2 x1";
        QTest::newRow("arrows do nothing without pictures") << 0 << QStringList{"end +1", "start +1"} << "1-1 x1";
        QTest::newRow("copies arrows without pictures") << 0 << QStringList{"copies +1", "copies +1"} << "1-1 x3";
        QTest::newRow("copies arrow at 99") << 1 << QStringList{"copies 99", "copies +1"} << "1-1 x99";
        // Two pictures remain after the removal, so the end drops from 3 to 2 and the range stays
        // valid.
        QTest::newRow("2 to 3, the second removed") << 3 << QStringList{"start 2", "end 3", "commit", "remove 1"}
                                                    << "2-2 x1";
        QTest::newRow("all removed") << 3 << QStringList{"end 3", "commit", "remove 0", "remove 0", "remove 0"}
                                     << "1-1 x1";
        // Text that is no number is discarded at the commit and the last committed end, 2, stays.
        QTest::newRow("unreadable range text") << 3 << QStringList{"end 2", "commit", "end x", "commit"} << "1-2 x1";
    }
    void rangeAndCopiesStayInBounds()
    {
        QFETCH(int, pictures);
        QFETCH(QStringList, steps);
        ImagePrintList list;
        QStringList all{"a", "b", "c", "d", "e"};
        list.mergePicked(refs(all.mid(0, pictures)));
        for (const QString &step : steps) {
            // "end +1" splits into "end" and "+1"; "commit" has no second part and leaves the
            // value empty. "copies " also gives an empty value, which stands for a cleared box.
            const QString what = step.section(' ', 0, 0), value = step.section(' ', 1);
            if (what == "copies" && (value == "+1" || value == "-1"))
                list.bumpCopies(value.toInt());
            else if (what == "copies") {
                list.setCopiesText(value);
                list.commitCopiesText();
            } else if (what == "start" && value.startsWith('+'))
                list.bumpRangeStart(value.toInt());
            else if (what == "end" && value.startsWith('+'))
                list.bumpRangeEnd(value.toInt());
            else if (what == "start")
                list.setRangeStartText(value);
            else if (what == "end")
                list.setRangeEndText(value);
            else if (what == "commit")
                list.commitRangeTexts();
            else if (what == "remove")
                list.removeAt(value.toInt());
        }
        QFETCH(QString, result);
        QCOMPARE(range(list), result);
        // The texts must be rewritten from the committed numbers: after "copies 150" the box has
        // to read 99, not what was typed.
        QCOMPARE(list.rangeStartText(), QString::number(list.printRangeStart()));
        QCOMPARE(list.copiesText(), QString::number(list.copies()));
    }

    void aDroppedFolderGivesItsPictures()
    {
        QTemporaryDir folder;
        writePicture(folder.path(), "a.png", QSize(4, 3), Qt::red);
        QFile notes(folder.filePath("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        QDir(folder.path()).mkdir("sub");
        writePicture(folder.filePath("sub"), "B.JPG", QSize(4, 4), Qt::blue);
        // A link back to the top folder and one to itself: each real folder is walked once.
        QVERIFY(QFile::link(folder.path(), folder.filePath("sub/up")));
        // This link points at itself and so leads to no real folder; the walk has to pass over it
        // and still finish.
        QVERIFY(QFile::link(folder.filePath("sub/self"), folder.filePath("sub/self")));
        const DroppedPictures dropped = collectDroppedPictures({QUrl::fromLocalFile(folder.path())});
        QStringList paths;
        for (const PickedImageRef &ref : dropped.pictures)
            paths << ref.filePath;
        // The folder's own picture comes before the one in its subfolder, and the paths run
        // through the real folders, not through "sub/up".
        QCOMPARE(paths, QStringList({folder.filePath("a.png"), folder.filePath("sub/B.JPG")}));
        QCOMPARE(dropped.pictures.first().displayName, QStringLiteral("a.png"));
        QCOMPARE(dropped.pictures.first().pixelSize, QSize(4, 3));
        QVERIFY(!dropped.stoppedAtBound);
        // A file dropped directly goes through the same picture check as files found in a folder.
        QVERIFY(collectDroppedPictures({QUrl::fromLocalFile(notes.fileName())}).pictures.isEmpty());

        // At the bound the walk stops and says so; exactly the bound is not a stop.
        const DroppedPictures bounded = collectDroppedPictures({QUrl::fromLocalFile(folder.path())}, 1);
        QCOMPARE(bounded.pictures.size(), 1);
        QVERIFY(bounded.stoppedAtBound);
        // The folder holds two pictures, so a bound of 2 takes both with nothing left over,
        // whereas a bound of 1 leaves one behind and sets the flag.
        QVERIFY(!collectDroppedPictures({QUrl::fromLocalFile(folder.path())}, 2).stoppedAtBound);
    }

    // Judged by the text of the path alone, as none of these files exist. Case is ignored, a
    // backslash also separates folders, a name that is just ".png" has no extension, and a dot in
    // a folder name does not count.
    void pictureExtensionsAreRecognised_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("picture");
        QTest::newRow("png") << "/a/b.png" << true;
        QTest::newRow("upper case") << "/a/B.JPEG" << true;
        QTest::newRow("webp") << "c.webp" << true;
        QTest::newRow("windows path") << "C:\\x.dir\\photo.Bmp" << true;
        QTest::newRow("only a leading dot") << "/a/.png" << false;
        QTest::newRow("text") << "/a/notes.txt" << false;
        QTest::newRow("no extension") << "/a.png/file" << false;
    }
    void pictureExtensionsAreRecognised()
    {
        QFETCH(QString, path);
        QFETCH(bool, picture);
        QCOMPARE(looksLikeImagePath(path), picture);
    }

    void thumbnailsFollowTheStripHeight_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<QSizeF>("thumb");
        // Between the limits the width is 0.95 of the height: 68 * 0.95 = 64.6. Width and height
        // are limited separately, so the rows at the limits, 64 by 40 and 280 by 360, do not keep
        // that ratio.
        QTest::newRow("100") << 100.0 << QSizeF(64.6, 68);
        QTest::newRow("30, both lower limits") << 30.0 << QSizeF(64, 40);
        QTest::newRow("500, the upper limits") << 500.0 << QSizeF(280, 360);
    }
    void thumbnailsFollowTheStripHeight()
    {
        QFETCH(double, height);
        QFETCH(QSizeF, thumb);
        const QSizeF size = thumbTileSize(height);
        // 64.6 has no exact binary form, so the sizes are compared with a relative tolerance.
        QVERIFY(qFuzzyCompare(size.width(), thumb.width()));
        QVERIFY(qFuzzyCompare(size.height(), thumb.height()));
    }
};

QEMBRA_TEST_MAIN(TestImagePrintSettings)
#include "test_image_print_settings.moc"
