#include "print/qt_printing_service.h"

#include "helper_print.h"
#include "print/pdf_document_writer.h"
#include "support/print_windows.h"
#include "support/test_cups.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

// Prints through the private CUPS daemon of scripts/test-services.sh, whose cups-pdf queue "QembraPdf"
// writes each job as a PDF into the job owner's ~/PDF; skipped when that daemon is not running.
class TestQtPrintingService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (!useTestCups())
            QSKIP("the test CUPS daemon is not running (scripts/test-services.sh start)");
    }

    void listsTheQueue()
    {
        QtPrintingService service;
        QVERIFY(service.capabilities().canListPrinters);
        const QList<PrinterRecord> printers = service.listPrinters();
        const auto queue = std::find_if(printers.begin(), printers.end(),
                                        [](const PrinterRecord &printer) { return printer.url == "QembraPdf"; });
        QVERIFY(queue != printers.end());
        QCOMPARE(queue->name, QStringLiteral("QembraPdf"));
        QVERIFY(queue->isDefault);
        QVERIFY(queue->isAvailable);
    }

    void printsDirectlyOnThePrintersPaper()
    {
        // cups-pdf names the file after the job, so a name of this run finds it.
        const QString jobName = QStringLiteral("qembra-test-%1").arg(QCoreApplication::applicationPid());
        QtPrintingService service;
        std::optional<PdfPageFormat> paperSeen;
        const bool printed = service.directPrintPdf(
            {"QembraPdf", "QembraPdf"}, {40 * kPt, 30 * kPt, {}}, jobName, [&](const PdfPageFormat &paper) {
                paperSeen = paper;
                PdfDocumentWriter writer;
                for (int page = 0; page < 2; ++page)
                    writer.addPage({paper.width, paper.height, {}}).fillRect(QRectF(0, 0, 100, 100), Qt::black);
                return writer.finish();
            }).taken();
        QVERIFY(printed);
        QVERIFY(paperSeen);
        QVERIFY(paperSeen->width > 500 && paperSeen->height > 700); // the queue's own default paper (A4 or Letter)

        // The spooler works on its own time: wait for the job's file.
        const QDir folder(printedJobsFolder());
        const auto jobFile = [&] {
            const QStringList names = folder.entryList({jobName + "*.pdf"}, QDir::Files);
            return names.isEmpty() ? QString() : folder.filePath(names.first());
        };
        QTRY_VERIFY_WITH_TIMEOUT(pdfPageSizes(readAll(jobFile())).size() == 2, 30000);
        const QList<QSizeF> pages = pdfPageSizes(readAll(jobFile()));
        QFile::remove(jobFile());
        QVERIFY(qAbs(pages[0].width() - paperSeen->width) < 1.5 && qAbs(pages[0].height() - paperSeen->height) < 1.5);
    }

    // Qt's print dialog starts on the label's page; a printer the user chooses there prints on its own paper, as a
    // direct print does.
    void aPrinterChosenInTheDialogTakesItsOwnPaper_data()
    {
        QTest::addColumn<QString>("queue");
        QTest::addColumn<QSizeF>("paperMm");
        QTest::newRow("a label printer") << "QembraLabel60x40" << QSizeF(60, 40);
        QTest::newRow("A4") << "QembraPdf" << QSizeF(210, 297);
    }

    void aPrinterChosenInTheDialogTakesItsOwnPaper()
    {
        QFETCH(QString, queue);
        QFETCH(QSizeF, paperMm);
        const QString jobName = QStringLiteral("qembra-dialog-%1-%2").arg(QCoreApplication::applicationPid()).arg(queue);
        // The user chooses the printer by keys.
        const auto user = answerPrintDialog([&queue](QPrintDialog &dialog) {
            auto *printers = dialog.findChild<QComboBox *>(QStringLiteral("printers"));
            printers->setFocus();
            QTest::keyClick(printers, Qt::Key_Home);
            for (int step = 0; step < printers->count() && printers->currentText() != queue; ++step)
                QTest::keyClick(printers, Qt::Key_Down);
        });
        QtPrintingService service;
        std::optional<PdfPageFormat> paperSeen;
        const bool printed =
            service.layoutPdf({40 * kPt, 30 * kPt, {}}, jobName, [&](const PdfPageFormat &paper) {
                paperSeen = paper;
                PdfDocumentWriter writer;
                writer.addPage({paper.width, paper.height, {}}).fillRect(QRectF(0, 0, 20, 20), Qt::black);
                return writer.finish();
            }).taken();
        QVERIFY(printed);
        QVERIFY(paperSeen);
        // Qt keeps a printer's papers in whole points.
        QVERIFY2(qAbs(paperSeen->width - paperMm.width() * kPt) < 1 && qAbs(paperSeen->height - paperMm.height() * kPt) < 1,
                 qPrintable(QStringLiteral("paper %1 × %2 points").arg(paperSeen->width).arg(paperSeen->height)));
        QFile::remove(printedJobFile(jobName, 1));
    }

    // A page the user sets in the dialog's page properties is the paper, whatever the printer's own.
    void aPageSetInTheDialogsPropertiesIsKept()
    {
        const QString jobName = QStringLiteral("qembra-properties-%1").arg(QCoreApplication::applicationPid());
        const auto user = answerPrintDialog([](QPrintDialog &dialog) {
            // The properties run a loop of their own too: they are answered from a timer of it.
            QTimer properties;
            connect(&properties, &QTimer::timeout, &dialog, [&] {
                for (QDialog *page : dialog.findChildren<QDialog *>()) {
                    auto *sizes = page->findChild<QComboBox *>(QStringLiteral("pageSizeCombo"));
                    if (!page->isVisible() || !sizes)
                        continue;
                    properties.stop();
                    sizes->setFocus();
                    while (sizes->currentText() != QStringLiteral("A5") && sizes->currentIndex() > 0)
                        QTest::keyClick(sizes, Qt::Key_Up);
                    while (sizes->currentText() != QStringLiteral("A5") && sizes->currentIndex() < sizes->count() - 1)
                        QTest::keyClick(sizes, Qt::Key_Down);
                    page->accept();
                }
            });
            properties.start(20);
            QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("properties")), Qt::LeftButton);
        });
        QtPrintingService service;
        std::optional<PdfPageFormat> paperSeen;
        QVERIFY(service.layoutPdf({40 * kPt, 30 * kPt, {}}, jobName, [&](const PdfPageFormat &paper) {
            paperSeen = paper;
            PdfDocumentWriter writer;
            writer.addPage({paper.width, paper.height, {}}).fillRect(QRectF(0, 0, 20, 20), Qt::black);
            return writer.finish();
        }));
        QVERIFY(paperSeen);
        QVERIFY2(qAbs(paperSeen->width - 148 * kPt) < 1 && qAbs(paperSeen->height - 210 * kPt) < 1,
                 qPrintable(QStringLiteral("paper %1 × %2 points").arg(paperSeen->width).arg(paperSeen->height)));
        QFile::remove(printedJobFile(jobName, 1));
    }

    void anUnknownPrinterIsAFailure()
    {
        QtPrintingService service;
        bool laidOut = false;
        QVERIFY(!service.directPrintPdf({"NoSuchQueue", "NoSuchQueue"}, {}, "label.pdf", [&](const PdfPageFormat &) {
            laidOut = true;
            return QByteArray();
        }));
        QVERIFY(!laidOut);
    }

private:
    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

QEMBRA_TEST_MAIN(TestQtPrintingService)
#include "test_qt_printing_service.moc"
