/*
 * Drives the two printing dialogs as a user would. The preview is opened by keyboard and awaited
 * by polling, while the print dialog is answered by a repeating timer that the caller owns.
 */
#include "print_windows.h"

#include "app/qb_desktop_home_page.h"
#include "model/home_provider.h"
#include "print/label_print_preview_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

LabelPrintPreviewDialog *openPrintPreviewOf(QBDesktopHomePage &window, const Json &label, const QString &title)
{
    const QString id = homePageViewModelProvider().read()->addPage(label, title);
    if (!QTest::qWaitFor([&] { return window.pageOf(id) && window.pageOf(id)->isVisible(); }))
        return nullptr;
    QTest::keyClick(window.windowHandle(), Qt::Key_P, Qt::ControlModifier);
    LabelPrintPreviewDialog *dialog = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            // Looked up anew at each poll, as the dialog appears only after the key is handled.
            return (dialog = window.findChild<LabelPrintPreviewDialog *>()) && dialog->isVisible()
                   && !dialog->printersLoading() && !dialog->previewLoading();
        },
        30'000);
    // A dialog still loading when the time runs out is set here too, yet counts as not opened.
    return shown ? dialog : nullptr;
}

std::unique_ptr<QTimer> answerPrintDialog(std::function<void(QPrintDialog &)> choose)
{
    auto timer = std::make_unique<QTimer>();
    // The lambda holds the plain pointer, as the returned unique_ptr is the timer's owner.
    QObject::connect(timer.get(), &QTimer::timeout, timer.get(), [timer = timer.get(), choose = std::move(choose)] {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        // Stopped first, so that an event loop run by `choose` or the click cannot answer the
        // dialog twice.
        timer->stop();
        choose(*dialog);
        QTest::mouseClick(dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    timer->start(20);
    return timer;
}
