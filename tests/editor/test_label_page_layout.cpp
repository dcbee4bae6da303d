#include "helper_label_page.h"

#include "editor/label_bottom_bar.h"
#include "editor/label_edit_bar.h"
#include "editor/label_page_services.h"
#include "forms/label_settings_form.h"
#include "platform/translations.h"

#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {

constexpr QRgb white = 0xFFFFFFFF;
constexpr QRgb divider = 0xFFE6EBF0;

// The longest run of white pixels along a row or a column of the picture, from `from` up to `to`.
int longestWhiteRun(const QImage &image, bool alongRow, int at, int from, int to)
{
    int longest = 0;
    int run = 0;
    for (int i = from; i < to; ++i) {
        const QRgb pixel = alongRow ? image.pixel(i, at) : image.pixel(at, i);
        run = pixel == white ? run + 1 : 0;
        longest = std::max(longest, run);
    }
    return longest;
}

QJsonObject translationFile(const QString &language)
{
    QFile file(qEnvironmentVariable("QEMBRA_SOURCE_ASSETS")
               + QStringLiteral("/translations/%1/editor_page.json").arg(language));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestLabelPageLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                      QStringLiteral("en"));
    }

    void theDefaultLabelFillsThePageAmongItsSlots()
    {
        FakeTimedPage page(Json::object(), {1280, 800});
        const QImage image = page.page->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY(image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/editor_page.png")));
        QCOMPARE(image.size(), QSize(1280, 800));
        const int middle = 400;
        // The add-element column, 60 px, then its separator.
        QCOMPARE(longestWhiteRun(image, true, middle, 0, 61), 60);
        QCOMPARE(image.pixel(60, middle), divider);
        // The properties panel, 250 px at the right after its separator, the label settings form at its top.
        const int underTheForm = 740;
        QCOMPARE(longestWhiteRun(image, true, underTheForm, 1029, 1280), 250);
        QCOMPARE(image.pixel(1029, middle), divider);
        // Under the 72 px top bar and its divider.
        QCOMPARE(page.page->settingsForm().mapTo(page.page.get(), QPoint(0, 0)), QPoint(1030, LabelEditBar::barHeight + 1));
        // The bottom bar, 36 px high under its divider, with the label's size.
        QCOMPARE(image.pixel(640, 800 - LabelBottomBar::barHeight - 1), divider);
        QCOMPARE(page.page->bottomBar().geometry(),
                 QRect(0, 800 - LabelBottomBar::barHeight, 1280, LabelBottomBar::barHeight));
        QVERIFY(page.page->bottomBar()
                    .findChild<QLabel *>(QStringLiteral("bottomSizeValue"))
                    ->text()
                    .startsWith("40x30mm, 1"));
        // The 40 × 30 mm label at fit 1 in the canvas between them: 600 × 450 white pixels.
        const QRect canvas = QRect(page.canvas().mapTo(page.page.get(), QPoint(0, 0)), page.canvas().size());
        QCOMPARE(canvas.left(), 61);
        QCOMPARE(canvas.right(), 1028);
        const QPoint centre = canvas.center() + QPoint(10, 10);
        // (A label edge may fall half way into a pixel.)
        QVERIFY(std::abs(longestWhiteRun(image, true, centre.y(), canvas.left() + 21, canvas.right()) - 600) <= 1);
        QVERIFY(std::abs(longestWhiteRun(image, false, centre.x(), canvas.top() + 21, canvas.bottom()) - 450) <= 1);
        QVERIFY(!page.page->stickerColumn());
        // The canvas publishes the size at which it shows the label.
        QCOMPARE(page.state().canvasSizeNotifier().value(), (LabelDisplayedSize{450, 600}));
    }

    void theStickerColumnShowsWhileStickersAreAdded()
    {
        QString pickedKey;
        LabelPageServices::StickerPick pick;
        LabelPageServices &services = labelPageServices();
        services.stickerCatalogSidebar = [&](const QString &recentKey, LabelPageServices::StickerPick onPick,
                                             QWidget *parent) {
            pickedKey = recentKey;
            pick = std::move(onPick);
            auto *sidebar = new QWidget(parent);
            sidebar->setFixedWidth(180);
            return sidebar;
        };
        FakeTimedPage page(Json::object());
        page.page->_selectAddType(LabelEditAddType::stickers);
        QWidget *column = page.page->stickerColumn();
        QVERIFY(column && column->isVisible());
        QCOMPARE(pickedKey, QStringLiteral("sticker_recent_v2_t_") + page.pageId);
        // Right of the add-element bar, its own separator first.
        QTRY_COMPARE(column->geometry().left(), QBLabelPage::addBarWidth);
        // A pick adds the sticker as an image element.
        pick(QStringLiteral("https://stickers.example/dog.png"));
        QCOMPARE(page.storedElement(0)["imagePath"].get<std::string>(), "https://stickers.example/dog.png");
        page.page->_selectAddType(LabelEditAddType::text);
        QVERIFY(!column->isVisible());
        page.page->_selectAddType(LabelEditAddType::stickers);
        QCOMPARE(page.page->stickerColumn(), column);
        services.stickerCatalogSidebar = nullptr;
    }

    void everyKeyOfThePageHasEnglishAndChineseText()
    {
        const QJsonObject english = translationFile(QStringLiteral("en"));
        const QJsonObject chinese = translationFile(QStringLiteral("zh"));
        for (const char *key : {"bottom_label_spec", "bottom_position", "label_column_unit"}) {
            QVERIFY2(!english.value(key).toString().isEmpty(), key);
            QVERIFY2(!chinese.value(key).toString().isEmpty(), key);
            QVERIFY2(english.value(key) != chinese.value(key), key);
        }
        QCOMPARE(english.keys(), chinese.keys());
    }
};

QEMBRA_TEST_MAIN(TestLabelPageLayout)
#include "test_label_page_layout.moc"
