#include "support/cups_raster.h"
#include "support/dropdown_picking.h"
#include "support/main_window.h"
#include "support/pictures.h"
#include "support/print_windows.h"
#include "support/settings_sandbox.h"
#include "support/test_cups.h"
#include "support/test_main.h"
#include "support/tool_run.h"

#include "app/qb_desktop_home_page.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "print/label_print_preview_dialog.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A label of `widthMm` × `heightMm` showing one picture element over its top-left corner, or none.
Json labelOfSize(double widthMm, double heightMm, const QString &picture = {})
{
    Json label = Json::object();
    label["width"] = widthMm;
    label["height"] = heightMm;
    label["elements"] = Json::array();
    if (!picture.isEmpty()) {
        Json element = Json::object();
        element["id"] = "picture";
        element["type"] = "image";
        element["x"] = 0.0;
        element["y"] = 0.0;
        element["width"] = 300.0;
        element["height"] = 300.0;
        element["imagePath"] = toStdString(picture);
        label["elements"].push_back(element);
    }
    return label;
}

bool runCupsTool(const QString &tool, const QStringList &arguments)
{
    return runTool(tool, arguments).succeeded();
}

} // namespace

// A print that cannot go out says so in the preview, in the user's language, and prints nothing: a label longer than
// the roll's driver takes or wider than the roll, a queue that refuses jobs, a printer removed since the preview listed
// it, a picture too large to hold; a paused printer or a queue's hold keeps the job and the window says that as the
// preview closes. Each is printed from
// the main window through Ctrl+P, the preview and its Print button, on the private CUPS daemon's queues. Skipped
// when the daemon is not running (scripts/test-services.sh start).
class TestPrintFailuresInWindow : public QObject {
    Q_OBJECT
    SettingsSandbox _settings;
    std::unique_ptr<QBDesktopHomePage> _window;
    QTemporaryDir _folder;

    // A title unique to the test: it names the job, and so what the queue and cups-pdf keep of it.
    static QString jobTitle()
    {
        return QStringLiteral("failure-%1-%2")
            .arg(QCoreApplication::applicationPid())
            .arg(QString::fromLatin1(QTest::currentTestFunction()).left(24));
    }

    // Opens the label's preview with Ctrl+P, chooses the queue and presses Print; the preview.
    LabelPrintPreviewDialog *pressPrint(const Json &label, const QString &title, const QString &queue)
    {
        LabelPrintPreviewDialog *dialog = openPrintPreviewOf(*_window, label, title);
        if (!dialog)
            return nullptr;
        pickFromDropdown(dialog->printerDropdown(), queue);
        if (!dialog->selectedPrinter() || dialog->selectedPrinter()->name != queue)
            return nullptr;
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        return dialog;
    }

    // The preview said `sentence` over itself and stayed open, ready to print again with the focus on Print, and no
    // job of `title` reached the queue.
    static void saidAndPrintedNothing(LabelPrintPreviewDialog *dialog, const QString &sentence, const QString &queue,
                                      const QString &title)
    {
        QTRY_COMPARE_WITH_TIMEOUT(shownToast(dialog), sentence, 60'000);
        QVERIFY(dialog->isVisible());
        QTRY_VERIFY(dialog->confirmButton()->isEnabled());
        QVERIFY(dialog->confirmButton()->hasFocus());
        QVERIFY(spooledJobFile(title, 0).isEmpty());
        QCOMPARE(completedJobs(queue, title), 0);
        dialog->reject();
        QTRY_VERIFY(!_windowHasPreview());
    }

    static bool _windowHasPreview()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<LabelPrintPreviewDialog *>(widget) && widget->isVisible())
                return true;
        return false;
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
        loadEnglishTranslations();
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    // A label no page of the roll holds is refused before anything is drawn: one longer than its driver takes (at
    // most 500 mm), a strip of two 56 mm columns wider than the 56 mm roll, which would print scaled.
    void aLabelTheRollCannotTakeIsRefused_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QSizeF>("labelMm");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("sentence"); // %1: the label's title
        QTest::newRow("longer than the roll takes")
            << "QembraRoll56Short" << QSizeF(56, 999) << 1
            << "The label \"%1\" (56 × 999 mm) does not fit the printer QembraRoll56Short, which takes pages of at most "
               "56 × 500 mm: nothing was printed.";
        QTest::newRow("two columns wider than the roll")
            << "QembraRoll56" << QSizeF(56, 30) << 2
            << "The label \"%1\" is 114 mm wide, wider than the 56 mm roll of the printer QembraRoll56: nothing was "
               "printed.";
    }

    void aLabelTheRollCannotTakeIsRefused()
    {
        QFETCH(QString, queue);
        QFETCH(QSizeF, labelMm);
        QFETCH(int, columns);
        QFETCH(QString, sentence);
        const QString title = jobTitle();
        Json label = labelOfSize(labelMm.width(), labelMm.height());
        label["columns"] = columns;
        LabelPrintPreviewDialog *dialog = pressPrint(label, title, queue);
        QVERIFY(dialog);
        saidAndPrintedNothing(dialog, sentence.arg(title), queue, title);
    }

    void aQueueThatRefusesJobsIsSaid()
    {
        const QString queue = QStringLiteral("QembraLabel40x30");
        QVERIFY(runCupsTool(QStringLiteral("cupsreject"), {queue}));
        const auto accept = qScopeGuard([&] { runCupsTool(QStringLiteral("cupsaccept"), {queue}); });
        const QString title = jobTitle();
        LabelPrintPreviewDialog *dialog = pressPrint(labelOfSize(40, 30), title, queue);
        QVERIFY(dialog);
        saidAndPrintedNothing(dialog,
                              QStringLiteral("The printer QembraLabel40x30 does not take jobs now: nothing was printed."),
                              queue, title);
    }

    // The printer is removed while the preview shows it.
    void aPrinterRemovedMeanwhileIsSaid()
    {
        const QString queue = QStringLiteral("QembraGone%1").arg(QCoreApplication::applicationPid());
        QVERIFY(runCupsTool(QStringLiteral("lpadmin"), {"-p", queue, "-E", "-v", "cups-pdf:/", "-P",
                                                         "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd"}));
        auto removed = qScopeGuard([&] { runCupsTool(QStringLiteral("lpadmin"), {"-x", queue}); });
        const QString title = jobTitle();
        LabelPrintPreviewDialog *dialog = openPrintPreviewOf(*_window, labelOfSize(40, 30), title);
        QVERIFY(dialog);
        pickFromDropdown(dialog->printerDropdown(), queue);
        QCOMPARE(dialog->selectedPrinter()->name, queue);
        QTRY_VERIFY_WITH_TIMEOUT(!dialog->paperLoading(), 30'000);
        QVERIFY(runCupsTool(QStringLiteral("lpadmin"), {"-x", queue}));
        removed.dismiss();
        QTest::mouseClick(dialog->confirmButton(), Qt::LeftButton);
        saidAndPrintedNothing(
            dialog, QStringLiteral("The printer %1 is no longer there: nothing was printed.").arg(queue), queue, title);
    }

    // A paused printer takes the job and holds it: the preview closes, and the window says the job waits. Once the
    // printer is resumed the job prints.
    void aPausedPrinterHoldsTheJobAndSaysSo()
    {
        const QString queue = QStringLiteral("QembraLabel40x30");
        QVERIFY(runCupsTool(QStringLiteral("cupsdisable"), {queue}));
        auto resume = qScopeGuard([&] { runCupsTool(QStringLiteral("cupsenable"), {queue}); });
        const QString title = jobTitle();
        LabelPrintPreviewDialog *dialog = pressPrint(labelOfSize(40, 30), title, queue);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!_windowHasPreview(), 60'000);
        QCOMPARE(shownToast(_window.get()),
                 QStringLiteral("The printer QembraLabel40x30 is paused: the job waits in its queue until the "
                                "printer is resumed."));
        QCOMPARE(completedJobs(queue, title), 0);
        resume.dismiss();
        QVERIFY(runCupsTool(QStringLiteral("cupsenable"), {queue}));
        QVERIFY2(!printedJobFile(title, 1).isEmpty(), "the held job did not print once the printer was resumed");
    }

    // A queue whose jobs wait (its default hold, indefinite) takes the job and holds it: the preview closes, the window
    // says the job waits, and it stays held in the queue.
    void aHeldJobIsSaidAndLeftHeld()
    {
        const HoldingTestQueue holding(QStringLiteral("QembraHeld%1").arg(QCoreApplication::applicationPid()));
        QVERIFY(holding.added());
        const QString &queue = holding.name;
        const QString title = jobTitle();
        LabelPrintPreviewDialog *dialog = pressPrint(labelOfSize(40, 30), title, queue);
        QVERIFY(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!_windowHasPreview(), 60'000);
        QCOMPARE(shownToast(_window.get()),
                 QStringLiteral("The print system holds the job for %1: it waits in the queue until it is released.")
                     .arg(queue));
        QCOMPARE(heldJobs(queue, title), 1);
        QCOMPARE(completedJobs(queue, title), 0);
    }

    // A picture past what the decoder may take is never printed as a broken mark: the print says which element shows
    // it, how large it is and the limit.
    void aPictureTooLargeToHoldIsRefused()
    {
        const QString picture = QDir(_folder.path()).filePath(QStringLiteral("huge.png"));
        QFile file(picture);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(pngTakingMegabytes(600, Qt::red));
        file.close();
        // The canvas draws it broken, and the console says why, once.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("huge.png not shown: its 600 MB are past the 256 MB")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^\\[LabelPrint\\] preview failed:")));
        const QString id = homePageViewModelProvider().read()->addPage(labelOfSize(40, 30, picture), jobTitle());
        const auto closeTab = qScopeGuard([&] { homePageViewModelProvider().read()->removePage(id); });
        QTRY_VERIFY(_window->pageOf(id) && _window->pageOf(id)->isVisible());
        QTest::keyClick(_window->windowHandle(), Qt::Key_P, Qt::ControlModifier);
        // The preview cannot be drawn without the picture: the window says why, and no preview stays.
        QTRY_COMPARE_WITH_TIMEOUT(
            shownToast(_window.get()),
            QStringLiteral("Printing failed. The label cannot be drawn with the picture of element 1 (huge.png): it "
                           "is too large to hold (4096 × 38400 pixels, 600 MB, where a picture may take at most 256 "
                           "MB)."),
            60'000);
        QVERIFY(!_windowHasPreview());
    }
};

QEMBRA_TEST_MAIN(TestPrintFailuresInWindow)
#include "test_print_failures_in_window.moc"
