#include "bench_label_page.h"
#include "bench_support.h"
#include "editor/label_properties_panel.h"
#include "forms/text_label_settings_form.h"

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
    BenchLabelPage bench;
    QBLabelPage &page = bench.page;
    FakeTimerScheduler &timers = bench.timers;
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
