#pragma once

#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "model/home_provider.h"
#include "model/label_undo_provider.h"
#include "model/selected_element_style_provider.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

#include <QtTest>

#include <memory>

inline Json jsonFrom(const char *text) { return decodeLabelJson(text); }

// The canvas-area point of a point in label box pixels.
inline QPoint canvasAreaPoint(const LabelPreviewWidget &canvas, double x, double y)
{
    const CanvasViewGeometry geometry = canvas.geometry();
    return geometry.innerToArea(geometry.boxToInner(QPointF(x, y))).toPoint();
}

// A press, two movements and a release of the left button on the canvas area.
inline void dragOnCanvas(const LabelPreviewWidget &canvas, QPoint from, QPoint to)
{
    QWidget *area = &canvas.canvasArea();
    QTest::mousePress(area, Qt::LeftButton, {}, from);
    QTest::mouseEvent(QTest::MouseMove, area, Qt::NoButton, {}, from + (to - from) / 2);
    QTest::mouseEvent(QTest::MouseMove, area, Qt::NoButton, {}, to);
    QTest::mouseRelease(area, Qt::LeftButton, {}, to);
}

// A label tab with its page at 1000 × 700 on the fake timers: its history and the toolbar style kept observed
// as the edit bar keeps them. Nothing of "after the next frame" or of the undo block runs until the test
// steps the timers.
struct FakeTimedPage {
    FakeTimerScheduler timers;
    ScopedProgramTimers installed{timers};
    Observation tabs;
    Observation history;
    Observation style;
    QString pageId;
    std::unique_ptr<QBLabelPage> page;

    explicit FakeTimedPage(const Json &label, QSize size = {1000, 700})
    {
        tabs = homePageViewModelProvider().observe(qApp, [] {});
        style = selectedElementStyleProvider().observe(qApp, [] {});
        pageId = homePageViewModelProvider().read()->addPage(label, QStringLiteral("Label"));
        history = labelUndoProvider().observe(pageId, qApp, [] {});
        page = std::make_unique<QBLabelPage>(pageId, label);
        page->resize(size);
        page->show();
        if (!QTest::qWaitForWindowExposed(page.get()))
            qFatal("the page never showed");
        // The first frame: the undo apply is registered.
        timers.advance(0);
    }
    ~FakeTimedPage()
    {
        page.reset();
        homePageViewModelProvider().read()->removePage(pageId);
    }

    QBLabelPageState &state() const { return page->state(); }
    LabelPageCommands &commands() const { return page->commands(); }
    LabelPreviewWidget &canvas() const { return page->canvas(); }
    const LabelUndoState &undo() const { return labelUndoProvider().read(pageId)->value(); }
    Json stored() const
    {
        for (const PageItemModel &tab : homePageViewModelProvider().read()->value())
            if (tab.id == pageId)
                return *tab.data;
        return {};
    }
    const Json &storedElement(int index) const
    {
        static Json element;
        element = stored()["elements"][index];
        return element;
    }
    void select(ElementIdSet ids) { state().selectedIdsNotifier().set(std::move(ids)); }
    void applyUndo()
    {
        const std::optional<LabelEditSnapshot> previous = labelUndoProvider().read(pageId)->undo();
        QVERIFY(previous);
        QVERIFY(labelUndoApplierProvider(pageId).applySnapshot);
        labelUndoApplierProvider(pageId).applySnapshot(*previous);
    }
    QPoint areaPoint(double x, double y) const { return canvasAreaPoint(canvas(), x, y); }
    void drag(QPoint from, QPoint to) { dragOnCanvas(canvas(), from, to); }
};
