#include "canvas/label_preview_widget.h"
#include "forms/image_label_settings_form.h"
#include "forms/pivot_slider.h"
#include "model/element_map.h"

#include "bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTest>

#include <memory>

namespace {

// A brightness drag in the image form over a canvas whose image element holds a 4000 × 3000 picture shown
// at 300 × 225 px: every pointer move publishes the live value, and the canvas draws the picture anew.
struct ImageDragBench {
    StateHolder<LabelCanvasState> canvasState;
    StateHolder<ElementIdSet> selectedIds;
    ImageLabelSettingsForm::LiveThumbHolder imageBcsLive;
    std::unique_ptr<LabelPreviewWidget> canvas;
    std::unique_ptr<ImageLabelSettingsForm> form;

    ImageDragBench()
    {
        Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"_editorFitScale":1.0,"elements":[
            {"id":"photo","type":"image","x":100.0,"y":100.0,"width":300.0,"height":225.0,"opacity":100,
             "imageSimpleFilter":"vintage"}]})");
        label["elements"][0]["imagePath"] = benchPhotoDataAddress(4000, 3000);
        canvas = std::make_unique<LabelPreviewWidget>(
            std::make_shared<const Json>(label), QStringLiteral("bench"),
            LabelPreviewHolders{canvasState, selectedIds, imageBcsLive}, [](const Json &) {},
            [](const LabelCanvasState &, const LabelCanvasState &) {});
        canvas->resize(1000, 700);
        canvas->show();
        (void)QTest::qWaitForWindowExposed(canvas.get());
        canvas->canvasArea().repaint();
        form = std::make_unique<ImageLabelSettingsForm>(
            std::make_shared<const Json>(label["elements"][0]), labelElementId(label["elements"][0], 0), imageBcsLive,
            ImageLabelSettingsForm::Reports{[](double, double, double) {}, {}});
        form->resize(250, 900);
        form->show();
        (void)QTest::qWaitForWindowExposed(form.get());
    }

    QWidget *slider() const { return form->slider(ImageLabelSettingsForm::brightness); }
    QPoint at(int x) const { return QPoint(x, _PivotSlider::controlHeight / 2); }
};

// One frame of the drag: the pointer moves on the slider and the canvas repaints with the live value.
void BM_BrightnessDragFrame(benchmark::State &state)
{
    ImageDragBench bench;
    QWidget *slider = bench.slider();
    const int width = slider->width();
    QTest::mousePress(slider, Qt::LeftButton, {}, bench.at(width / 2));
    QTest::mouseMove(slider, bench.at(width / 2 + 5));
    bench.canvas->canvasArea().repaint();
    int step = 0;
    for (auto _ : state) {
        // Back and forth over the track, so every move gives a new value.
        const int offset = step++ % 80;
        QTest::mouseMove(slider, bench.at(10 + (offset < 40 ? offset : 80 - offset) * (width - 20) / 40));
        bench.canvas->canvasArea().repaint();
    }
    QTest::mouseRelease(slider, Qt::LeftButton, {}, bench.at(width / 2));
}

} // namespace

BENCHMARK(BM_BrightnessDragFrame)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks<QApplication>(argc, argv);
}
