#include "bench_label_maps.h"
#include "bench_support.h"
#include "editor/label_properties_panel.h"
#include "editor/qb_label_page.h"
#include "forms/text_label_settings_form.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

namespace {

// One character typed into the text form of a text element on a 200-element label: the key event, the
// copy-on-write patch with the content refit, the commit with its undo step into a full history, the page's
// rebuild, the panel handing the kept form its new map, and the form's repaint. Characters typed and erased in
// turn keep the content's length steady.
void BM_PanelTyping(benchmark::State &state)
{
    FakeTimerScheduler timers;
    ScopedProgramTimers installed(timers);
    Observation tabs = homePageViewModelProvider().observe(qApp, [] {});
    Observation style = selectedElementStyleProvider().observe(qApp, [] {});
    const Json label = twoHundredElementLabel();
    const QString pageId = homePageViewModelProvider().read()->addPage(label, QStringLiteral("bench"));
    Observation history = labelUndoProvider().observe(pageId, qApp, [] {});
    for (int i = 0; i < LabelUndoState::maxSnapshots; ++i)
        labelUndoProvider().read(pageId)->recordAfter(label, {});
    QBLabelPage page(pageId, label);
    page.resize(1280, 800);
    page.show();
    (void)QTest::qWaitForWindowExposed(&page);
    timers.advance(0);
    page.selectedIdsNotifier().set({QStringLiteral("element-150")});
    auto *form = qobject_cast<TextLabelSettingsForm *>(page.propertiesPanel().form());
    if (!form) {
        state.SkipWithError("no text form");
        return;
    }
    QPlainTextEdit *field = form->contentField();
    field->setFocus();
    field->moveCursor(QTextCursor::End);
    bool erase = false;
    for (auto _ : state) {
        if (erase)
            QTest::keyClick(field, Qt::Key_Backspace);
        else
            QTest::keyClick(field, Qt::Key_A);
        erase = !erase;
        timers.advance(0);
        form->repaint();
    }
    if (page.propertiesPanel().form() != form)
        state.SkipWithError("the text form was built afresh");
}

} // namespace

BENCHMARK(BM_PanelTyping)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
