/*
 * Drives the widgets of the label file list with mouse events and clicks and checks what they show
 * and report. Tiles, top bar and confirm dialog are built with callbacks that write to local
 * variables, which are compared afterwards. Many widgets are found by object or accessible name,
 * so those names are part of what is tested. The size text is checked on its own, straight from
 * label JSON.
 */
#include "browser/label_file_size_text.h"
#include "browser/label_file_tiles.h"
#include "browser/label_files_chrome.h"
#include "browser/label_files_top_bar.h"

#include "forms/popup_layer.h"
#include "platform/translations.h"

#include "support/test_main.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <memory>

class TestLabelFileTiles : public QObject {
    Q_OBJECT
private:
    // What the callbacks of one tile recorded. The callbacks hold a reference to it, so it is
    // declared before the tile and outlives it.
    struct Taps {
        int taps = 0;
        int mores = 0;
        QWidget *moreIcon = nullptr;
    };

    static LabelFileTileFields fields(Taps &taps, std::optional<Json> data, std::optional<QString> size)
    {
        // Filled by position, so the order must follow the members of LabelFileTileFields: title,
        // data, source, size, tap, more. The last callback also keeps the icon it was handed,
        // which the test compares with the tile's own button.
        return {QStringLiteral("Shelf label"),
                std::move(data),
                QStringLiteral("Local"),
                std::move(size),
                [&taps] { ++taps.taps; },
                [&taps](QWidget *icon) {
                    ++taps.mores;
                    taps.moreIcon = icon;
                }};
    }

private Q_SLOTS:
    void initTestCase()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("en"));
    }

    void sizeText_data()
    {
        QTest::addColumn<QString>("map"); // empty: no map at all
        QTest::addColumn<QString>("expected");
        QTest::newRow("no map") << ""
                                << "";
        // An existing map without sides takes 40 by 30, unlike no map, which gives no text.
        QTest::newRow("empty map") << "{}"
                                   << "40x30mm";
        // 50.4 goes down to 50 and 79.6 up to 80; cutting the fraction off would give 79.
        QTest::newRow("rounded to whole millimetres") << R"({"width":50.4,"height":79.6})"
                                                      << "50x80mm";
        QTest::newRow("one side given") << R"({"height":100})"
                                        << "40x100mm";
        // A key that is there but holds no number blanks the whole text; the default 40 is not put
        // in its place.
        QTest::newRow("a side of the wrong kind") << R"({"width":"wide"})"
                                                  << "";
    }

    void sizeText()
    {
        QFETCH(QString, map);
        QFETCH(QString, expected);
        const std::optional<Json> data =
            map.isEmpty() ? std::nullopt : std::optional<Json>(decodeLabelJson(map.toStdString()));
        // Must come before the call that logs. Qt Test also fails the test if the announced
        // warning does not arrive, so the message is checked as well as the empty text.
        if (map.contains(QLatin1String("wide")))
            QTest::ignoreMessage(QtWarningMsg, R"([LabelFileSize] size not shown: label key "width" is not a number)");
        QCOMPARE(labelFileSizeText(data ? &*data : nullptr), expected);
    }

    void tilesTapAndTheMoreIconTapsOnlyItself_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::newRow("grid card") << true;
        QTest::newRow("list row") << false;
    }

    void tilesTapAndTheMoreIconTapsOnlyItself()
    {
        QFETCH(bool, grid);
        Taps taps;
        LabelFileTileFields tileFields = fields(taps, decodeLabelJson("{}"), QStringLiteral("40x30mm"));
        std::unique_ptr<LabelFileTile> tile;
        if (grid)
            tile = std::make_unique<LabelFileGridCard>(std::move(tileFields));
        else
            tile = std::make_unique<LabelFileListRow>(std::move(tileFields));
        tile->resize(grid ? QSize(200, 300) : QSize(600, 88));
        tile->show();
        QVERIFY(QTest::qWaitForWindowExposed(tile.get()));

        // Without a position the click lands in the middle of the button. The tap count below must
        // stay 0, as a click let through to the tile would be counted as a tap too.
        QTest::mouseClick(tile->moreButton(), Qt::LeftButton);
        QCOMPARE(taps.mores, 1);
        QCOMPARE(taps.moreIcon, tile->moreButton());
        QCOMPARE(taps.taps, 0);

        // (20, 20) lies inside both the 200 × 300 card and the 600 × 88 row, and must miss the
        // more icon, whose count stays 1.
        QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(taps.taps, 1);
        QCOMPARE(taps.mores, 1);
        QVERIFY(tile->thumbnail());
        QVERIFY(tile->sizeLabel());
        QCOMPARE(tile->sizeLabel()->text(), QStringLiteral("40x30mm"));
    }

    void aTileWithoutDataShowsTheDocumentIconAndNoSize()
    {
        Taps taps;
        // QString() makes an optional that holds an empty text, not an empty optional, so this
        // covers a size that is given but blank.
        LabelFileGridCard card(fields(taps, std::nullopt, QString()));
        QVERIFY(!card.thumbnail());
        QVERIFY(card.findChild<QLabel *>(QStringLiteral("labelFileDocumentIcon")));
        QVERIFY(!card.sizeLabel());
        QCOMPARE(card.findChild<QLabel *>(QStringLiteral("labelFileSource"))->text(), QStringLiteral("Local"));
    }

    // Tiles share one painted card per size: each tile still shows a white card with its shadow along its
    // own bottom edge, and the press ink over it.
    void tilesOfTwoHeightsEachShowTheirOwnCardAndThePressInk()
    {
        Taps taps;
        LabelFileListRow shorter(fields(taps, decodeLabelJson("{}"), QStringLiteral("40x30mm")));
        LabelFileListRow taller(fields(taps, decodeLabelJson("{}"), QStringLiteral("40x30mm")));
        // The heights differ so that a card painted for one row and reused for the other would
        // show its bottom edge in the wrong place.
        shorter.resize(600, 88);
        taller.resize(600, 130);
        // The pointer left here by earlier tests must not tint the card: it goes to the screen's far corner.
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        for (LabelFileListRow *row : {&shorter, &taller}) {
            row->show();
            QVERIFY(QTest::qWaitForWindowExposed(row));
            QTRY_VERIFY(!row->underMouse());
        }
        for (LabelFileListRow *row : {&shorter, &taller}) {
            const QImage shot = row->grab().toImage();
            const int middle = shot.width() / 2;
            const QColor ground = row->palette().color(QPalette::Window);
            QCOMPARE(shot.pixelColor(middle, 1), QColor(Qt::white));
            // At 88 high this reads row 82 and the check below it row 86; at 130 high, rows 124
            // and 128. The card's edge must fall between the two.
            QCOMPARE(shot.pixelColor(middle, shot.height() - 6), QColor(Qt::white));
            QVERIFY2(shot.pixelColor(middle, shot.height() - 2).lightness() < ground.lightness(),
                     "the shadow lies under the card's bottom edge");
        }
        // The picture is taken between press and release because the ink is looked for while the
        // button is down. The card is white, with red equal to blue, so more blue than red shows
        // the tint.
        QTest::mousePress(&taller, Qt::LeftButton, {}, QPoint(300, 1));
        const QColor pressed = taller.grab().toImage().pixelColor(300, 1);
        QTest::mouseRelease(&taller, Qt::LeftButton, {}, QPoint(300, 1));
        QVERIFY2(pressed.blue() > pressed.red(), qPrintable(pressed.name()));
    }

    void aTitleTooWideForItsTileIsCutAndWholeInItsTooltip_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        QTest::newRow("fits") << "Shelf label" << false;
        QTest::newRow("too wide") << "A shelf label whose name runs on far past the card it is shown on" << true;
    }

    void aTitleTooWideForItsTileIsCutAndWholeInItsTooltip()
    {
        QFETCH(QString, title);
        QFETCH(bool, cut);
        Taps taps;
        LabelFileTileFields tileFields = fields(taps, std::nullopt, QString());
        tileFields.title = title;
        LabelFileGridCard card(std::move(tileFields));
        card.resize(200, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        auto *shown = card.findChild<QLabel *>(QStringLiteral("labelFileTitle"));
        QVERIFY(shown);
        QCOMPARE(shown->toolTip(), title);
        QCOMPARE(shown->text() != title, cut);
        // Guards the width check that follows, which an empty text would pass.
        QVERIFY(!shown->text().isEmpty());
        QVERIFY(shown->fontMetrics().horizontalAdvance(shown->text()) <= shown->width());
    }

    void topBarModes_data()
    {
        QTest::addColumn<bool>("cloud");
        QTest::addColumn<QStringList>("icons");
        // The icons are listed in the order of the bar's child widgets, which is what findChildren
        // returns, so creating them in another order breaks this comparison.
        QTest::newRow("recent files") << false << QStringList{"Refresh", "Clear", "BigPictureDisplay", "List"};
        QTest::newRow("cloud") << true
                               << QStringList{"Refresh", "CreateFiles", "Sort", "Filter", "BigPictureDisplay", "List"};
    }

    void topBarModes()
    {
        QFETCH(bool, cloud);
        QFETCH(QStringList, icons);
        QStringList called;
        const auto call = [&called](const char *name) { return [&called, name] { called.append(name); }; };
        LabelFilesTopBarFields topFields;
        topFields.searchHint = QStringLiteral("Search");
        // Both modes get the same callbacks, clear and sort included, so the calls recorded later
        // depend on which icons the mode has. None is set for creating files or for the filter.
        topFields.onRefresh = call("refresh");
        topFields.onClear = call("clear");
        topFields.onSort = call("sort");
        topFields.cloud = cloud;
        topFields.onGrid = call("grid");
        topFields.onList = call("list");
        topFields.grid = false;
        LabelFilesTopBar bar(topFields);
        QStringList shown;
        for (LabelFilesToolIcon *icon : bar.findChildren<LabelFilesToolIcon *>())
            shown.append(icon->accessibleName());
        QCOMPARE(shown, icons);
        QCOMPARE(bar.searchEdit()->placeholderText(), QStringLiteral("Search"));
        QVERIFY(!bar.gridIcon()->isMarked());
        QVERIFY(bar.listIcon()->isMarked());
        // Sets the marks only: had it also run the grid callback, an extra "grid" would stand
        // first in the recorded calls.
        bar.setGridMode(true);
        QVERIFY(bar.gridIcon()->isMarked());
        QVERIFY(!bar.listIcon()->isMarked());
        // Every icon can be clicked; one without a callback does nothing.
        for (LabelFilesToolIcon *icon : bar.findChildren<LabelFilesToolIcon *>())
            icon->click();
        const QStringList expected =
            cloud ? QStringList{"refresh", "sort", "grid", "list"} : QStringList{"refresh", "clear", "grid", "list"};
        QCOMPARE(called, expected);
        if (cloud) {
            QVERIFY(!bar.filterIcon()->isMarked());
            bar.setFilterActive(true);
            QVERIFY(bar.filterIcon()->isMarked());
        }
    }

    void confirmDialogAnswers_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("yes");
        // The text is the object name of a button, except for "close", an accessible name, and the
        // empty text, which stands for a click beside the dialog.
        QTest::newRow("ok") << "labelFilesConfirmOk" << true;
        QTest::newRow("cancel") << "labelFilesConfirmCancel" << false;
        QTest::newRow("close icon") << "close" << false;
        QTest::newRow("barrier") << "" << false;
    }

    void confirmDialogAnswers()
    {
        QFETCH(QString, press);
        QFETCH(bool, yes);
        QWidget window;
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Empty until the callback runs, so a missing answer is not taken for a no.
        std::optional<bool> answer;
        PopupLayer *layer = showLabelFilesConfirmDialog(&window, QStringLiteral("Delete"), QStringLiteral("Sure?"),
                                                        [&answer](bool value) { answer = value; });
        auto *card = layer->findChild<QWidget *>(QStringLiteral("labelFilesConfirmDialog"));
        QVERIFY(card);
        QCOMPARE(card->width(), 360);
        QCOMPARE(card->findChild<QLabel *>(QStringLiteral("labelFilesConfirmQuestion"))->text(),
                 QStringLiteral("Sure?"));
        if (press.isEmpty()) {
            QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(10, 10));
        } else if (press == QLatin1String("close")) {
            QAbstractButton *cross = nullptr;
            for (QAbstractButton *button : card->findChildren<QAbstractButton *>()) {
                if (button->accessibleName() == QLatin1String("close"))
                    cross = button;
            }
            QVERIFY(cross);
            QTest::mouseClick(cross, Qt::LeftButton);
        } else {
            QTest::mouseClick(card->findChild<QPushButton *>(press), Qt::LeftButton);
        }
        // Waits while events run, since the answer need not have come by the time the click
        // returns.
        QTRY_VERIFY(answer.has_value());
        QCOMPARE(*answer, yes);
    }
};

QEMBRA_TEST_MAIN(TestLabelFileTiles)
#include "test_label_file_tiles.moc"
