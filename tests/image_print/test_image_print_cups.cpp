#include "helper_image_print.h"
#include "support/dropdown_picking.h"
#include "support/main_window.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "forms/fade_dropdown.h"
#include "home/home_page.h"
#include "image_print/image_print_home_content.h"
#include "image_print/image_print_number_box.h"
#include "platform/timer_scheduler.h"
#include "print/pdf_page_format.h"
#include "services/file_picker_helper.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <optional>

namespace {

} // namespace

// Pictures printed from the image print screen through the private CUPS queues of scripts/test-services.sh, which
// write each job as a PDF into the job owner's ~/PDF; skipped when that daemon is not running.
class TestImagePrintCups : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    QTemporaryDir _folder;
    FakeTimerScheduler _timers;
    std::optional<ScopedProgramTimers> _scopedTimers;
    std::unique_ptr<QBDesktopHomePage> _window;

    // Opens the image print screen from the home menu, once it has listed the printers; none when it did not.
    ImagePrintHomeContent *openImagePrintScreen()
    {
        auto *home = _window->findChild<QBHomePage *>();
        QTest::mouseClick(home->menuEntry(7), Qt::LeftButton);
        auto *screen = qobject_cast<ImagePrintHomeContent *>(home->content());
        _timers.advance(0);
        return screen && QTest::qWaitFor([screen] { return !screen->loadingPrinters(); }, 30000) ? screen : nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        loadEnglishTranslations();
    }

    void init()
    {
        _scopedTimers.emplace(_timers);
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup()
    {
        _window.reset();
        _scopedTimers.reset();
    }

    // Two pictures, two copies: two jobs of two pages each; the second press while printing is ignored.
    void copiesReachTheQueueOnce()
    {
        ImagePrintHomeContent *screen = openImagePrintScreen();
        QVERIFY(screen);
        QCOMPARE(screen->selectedPrinter()->name, QStringLiteral("QembraPdf"));

        // The first picture's name titles the jobs and the file cups-pdf writes: the process makes it this test's own.
        const QString title = QStringLiteral("imageprintcups-%1-red").arg(QCoreApplication::applicationPid());
        const QString first = writePicture(_folder.path(), title + ".png", QSize(400, 600), Qt::red);
        const QString second = writePicture(_folder.path(), "second.png", QSize(600, 400), Qt::blue);
        FilePickerHelper::setDialogs(pickingDialogs({first, second}));
        QTest::mouseClick(screen->uploadButton(), Qt::LeftButton);
        FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());
        QTest::mouseClick(screen->rangeEndBox()->upArrow(), Qt::LeftButton);
        QTest::mouseClick(screen->copiesBox()->upArrow(), Qt::LeftButton);

        const QDir folder(printedJobsFolder());
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        _timers.advance(0);
        _timers.advance(0);
        QTRY_COMPARE_WITH_TIMEOUT(completedJobs("QembraPdf", title), 2, 60000);
        QStringList jobs;
        const auto files = [&] { return folder.entryList({title + "*.pdf"}, QDir::Files); };
        // cups-pdf names its file after the job's title: both copies write the same file.
        QTRY_VERIFY_WITH_TIMEOUT(!(jobs = files()).isEmpty(), 30000);
        for (const QString &name : jobs) {
            const QString job = folder.filePath(name);
            QTRY_COMPARE_WITH_TIMEOUT(pdfinfoPageSizes(job).size(), 2, 30000);
            // The first page holds the red picture, the second the blue one.
            const QImage page1 = pdftoppmPage(job, 1, 20), page2 = pdftoppmPage(job, 2, 20);
            QVERIFY(!page1.isNull() && !page2.isNull());
            const auto colourShare = [](const QImage &page, auto test) {
                int hits = 0;
                for (int y = 0; y < page.height(); ++y)
                    for (int x = 0; x < page.width(); ++x)
                        hits += test(page.pixel(x, y));
                return double(hits) / (page.width() * page.height());
            };
            QVERIFY(colourShare(page1, [](QRgb p) { return qRed(p) > 200 && qBlue(p) < 80; }) > 0.02);
            QVERIFY(colourShare(page2, [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 80; }) > 0.02);
            QFile::remove(job);
        }
        QCOMPARE(completedJobs("QembraPdf", title), 2);
    }

    // A queue whose jobs wait (its default hold, indefinite) takes the picture's job and holds it: the screen says so,
    // and the job stays held.
    void aHeldJobIsSaid()
    {
        const HoldingTestQueue holding(QStringLiteral("QembraHeldImage%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(holding.added());
        const QString &queue = holding.name;
        ImagePrintHomeContent *screen = openImagePrintScreen();
        QVERIFY(screen);
        pickFromDropdown(screen->printerDropdown(), queue);
        QCOMPARE(screen->selectedPrinter()->name, queue);
        const QString title = QStringLiteral("imageprintheld-%1").arg(QCoreApplication::applicationPid());
        FilePickerHelper::setDialogs(
            pickingDialogs({writePicture(_folder.path(), title + ".png", QSize(400, 600), Qt::red)}));
        QTest::mouseClick(screen->uploadButton(), Qt::LeftButton);
        FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());
        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        _timers.advance(0);
        QTRY_COMPARE_WITH_TIMEOUT(
            shownToast(_window.get()),
            QStringLiteral("The print system holds the job for %1: it waits in the queue until it is released.").arg(queue),
            60000);
        QCOMPARE(heldJobs(queue, title), 1);
    }

    // A 56 mm roll whose driver takes any length but starts on 56 × 30 mm labels: each photo prints across the
    // roll at the length the screen shows, and each page size, a job of its own, keeps its own file.
    void rollPagesKeepTheirLength()
    {
        ImagePrintHomeContent *screen = openImagePrintScreen();
        QVERIFY(screen);
        pickFromDropdown(screen->printerDropdown(), "QembraRoll56x30");
        QCOMPARE(screen->selectedPrinter()->name, QStringLiteral("QembraRoll56x30"));
        QCOMPARE(screen->sizeDropdown()->value(), QStringLiteral("r56"));

        // Photos 56 mm wide on the roll and 37, 56 and 84 mm long, each one colour.
        const QList<double> lengthsMm{37, 56, 84};
        const QList<QColor> colours{Qt::red, Qt::darkGreen, Qt::blue};
        const QString first = QStringLiteral("roll30-%1").arg(QCoreApplication::applicationPid());
        QStringList photos;
        for (int i = 0; i < lengthsMm.size(); ++i)
            photos << writePicture(_folder.path(), QStringLiteral("%1-%2.png").arg(first).arg(i),
                                   QSize(560, int(lengthsMm[i] * 10)), colours[i]);
        FilePickerHelper::setDialogs(pickingDialogs(photos));
        QTest::mouseClick(screen->uploadButton(), Qt::LeftButton);
        FilePickerHelper::setDialogs(std::make_unique<NativeFileDialogs>());
        QTRY_COMPARE(screen->list().slots().size(), 3);
        QCOMPARE(screen->heightBox()->text(), QStringLiteral("37  mm"));

        QTest::mouseClick(screen->printButton(), Qt::LeftButton);
        _timers.advance(0);
        for (int job = 1; job <= 3; ++job) {
            // cups-pdf names its file after the job's title, "roll30-… (2 of 3).pdf", in its own spelling.
            const QString file = printedJobFile(QStringLiteral("%1-0__%2_of_3").arg(first).arg(job), 1);
            QVERIFY2(!file.isEmpty(), qPrintable(QStringLiteral("no job %1 of 3").arg(job)));
            const QList<QSizeF> pages = pdfinfoPageSizes(file);
            QCOMPARE(pages.size(), 1);
            // Qt gives a printer's papers in whole points: the roll is 159 points (56.09 mm) wide to Qt.
            const QSizeF pageMm = pages.first() / kPointsPerMm;
            QVERIFY2(std::abs(pageMm.width() - 56) <= 0.2 && std::abs(pageMm.height() - lengthsMm[job - 1]) <= 0.2,
                     qPrintable(QStringLiteral("page %1 × %2 mm").arg(pageMm.width()).arg(pageMm.height())));
            // The photo covers the page, to its right and bottom edges.
            const QImage page = pdftoppmPage(file, 1, 50);
            for (const QPoint at : {QPoint(2, 2), QPoint(page.width() - 3, page.height() / 2),
                                    QPoint(page.width() / 2, page.height() - 3)}) {
                const QColor printed = page.pixelColor(at);
                QVERIFY2(std::abs(printed.red() - colours[job - 1].red()) <= 24
                             && std::abs(printed.green() - colours[job - 1].green()) <= 24
                             && std::abs(printed.blue() - colours[job - 1].blue()) <= 24,
                         qPrintable(QStringLiteral("job %1: %2 at (%3, %4)")
                                        .arg(job).arg(printed.name()).arg(at.x()).arg(at.y())));
            }
            QFile::remove(file);
        }
    }
};

QEMBRA_TEST_MAIN(TestImagePrintCups)
#include "test_image_print_cups.moc"
