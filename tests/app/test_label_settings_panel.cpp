#include "support/main_window.h"
#include "support/test_main.h"

#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "forms/fade_dropdown.h"
#include "forms/form_number_input.h"
#include "forms/label_settings_form.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "platform/timer_scheduler.h"
#include "platform/translations.h"

#include <QLineEdit>
#include <QtTest>

// The label's settings beside the canvas of a label tab, used as a user would: the paper dropdown, the
// width field and the main window's undo.
class TestLabelSettingsPanel : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<QBDesktopHomePage> _window;

    static Json labelOf(const QString &tabId)
    {
        for (const PageItemModel &tab : homePageViewModelProvider().read()->value()) {
            if (tab.id == tabId)
                return *tab.data;
        }
        return {};
    }

private Q_SLOTS:
    void init()
    {
        _window = showFreshMainWindow();
        QVERIFY(_window);
    }

    void cleanup() { _window.reset(); }

    void paperAndWidthAreCommittedAndUndone()
    {
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,"paper":"gap","elements":[]})"), "Label");
        // The editor bar keeps the history alive while the tab is selected; this observer stands in for it.
        Observation history = labelUndoProvider().observe(id, this, [] {});
        auto *page = qobject_cast<QBLabelPage *>(_window->pageOf(id));
        QTest::qWait(1); // the page takes up its undo callback after its first frame
        LabelSettingsForm &form = page->settingsForm();
        QVERIFY(form.isVisible());
        QCOMPARE(form.width(), 250);
        QCOMPARE(form.mapTo(_window.get(), QPoint(form.width(), 0)).x(), _window->width());

        QTest::mouseClick(form.paperDropdown(), Qt::LeftButton);
        PopupLayer *list = PopupLayer::openLayerOver(_window.get());
        QVERIFY(list);
        QCOMPARE(list->geometry(), _window->rect());
        const QList<PopupRow *> rows = list->findChild<PopupCard *>()->findChildren<PopupRow *>();
        QCOMPARE(rows.at(1)->text(), trKey(QStringLiteral("dialog_paper_black")));
        QTest::mouseClick(rows.at(1), Qt::LeftButton);
        QTRY_COMPARE(labelOf(id)["paper"], Json("black"));
        QCOMPARE(form.paperDropdown()->displayLabel(), trKey(QStringLiteral("dialog_paper_black")));

        QLineEdit *width = form.widthInput()->input();
        QTest::mouseClick(width, Qt::LeftButton);
        width->selectAll();
        QTest::keyClicks(width, "55");
        // The label follows every keystroke; the history waits for the field to be left.
        QCOMPARE(labelOf(id)["width"], Json(55.0));
        QCOMPARE(labelOf(id)["sizePreset"], Json("55x30"));
        const int paperStep = labelUndoProvider().read(id)->value().currentIndex;
        page->canvas().setFocus(Qt::MouseFocusReason);
        QCOMPARE(labelUndoProvider().read(id)->value().currentIndex, paperStep + 1);
        const auto undo = [this] { QTest::keyClick(_window->windowHandle(), Qt::Key_Z, Qt::ControlModifier); };

        // Undo through the main window: the typed width is one step, and the form shows the earlier values.
        undo();
        QCOMPARE(labelOf(id)["width"], Json(40.0));
        QCOMPARE(labelOf(id)["paper"], Json("black"));
        QCOMPARE(form.widthInput()->text(), QStringLiteral("40"));
        undo();
        QCOMPARE(labelOf(id)["paper"], Json("gap"));
        QCOMPARE(form.paperDropdown()->displayLabel(), trKey(QStringLiteral("dialog_paper_gap")));
        QCOMPARE(form.widthInput()->text(), QStringLiteral("40"));
    }

    void viewChangeIsStoredWithoutAnUndoStep()
    {
        FakeTimerScheduler timers;
        ScopedProgramTimers scoped(timers);
        const QString id = homePageViewModelProvider().read()->addPage(
            decodeLabelJson(R"({"width":40.0,"height":30.0,"hOffset":1.0,"elements":[]})"), "Label");
        Observation history = labelUndoProvider().observe(id, this, [] {});
        auto *page = qobject_cast<QBLabelPage *>(_window->pageOf(id));
        const int steps = int(labelUndoProvider().read(id)->value().snapshots.size());
        page->canvasStateNotifier().set({30, 0, 2, 0, 1.5});
        QCOMPARE(page->settingsForm().hOffsetInput()->text(), QStringLiteral("3.00"));
        timers.advance(200);
        QCOMPARE(labelOf(id)["panX_mm"], Json(2.0));
        QCOMPARE(labelOf(id)["scale"], Json(1.5));
        QCOMPARE(labelOf(id)["hOffset"], Json(1.0));
        QCOMPARE(int(labelUndoProvider().read(id)->value().snapshots.size()), steps);
    }
};

QEMBRA_TEST_MAIN(TestLabelSettingsPanel)
#include "test_label_settings_panel.moc"
