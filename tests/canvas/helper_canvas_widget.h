/*
 * Shows a real preview widget in a window of 1000 × 700 px and lets tests drive it with simulated
 * mouse and wheel input. The input methods send events to the canvas area, so a test takes its
 * points from areaPoint, which converts label box pixels. What the widget reports back through its
 * two callbacks is collected in commits and viewReports, while the three holders are state shared
 * between test and widget.
 */
#pragma once

#include "helper_canvas.h"

#include "canvas/label_preview_widget.h"
#include "support/main_window.h"

#include <QApplication>
#include <QList>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <utility>

// A canvas view of 1000 × 700 px with the page's holders, counting what it hands to the page.
struct CanvasHarness {
    // The holders and lists stand before canvas, so they are destroyed after the widget that
    // refers to them.
    StateHolder<LabelCanvasState> canvasState;
    StateHolder<ElementIdSet> selectedIds;
    StateHolder<std::optional<ImageBcsLiveThumb>> imageBcsLive;
    QList<Json> commits;
    QList<std::pair<LabelCanvasState, LabelCanvasState>> viewReports;
    std::unique_ptr<LabelPreviewWidget> canvas;

    explicit CanvasHarness(const Json &label, const QString &pageId = QStringLiteral("page-1"))
    {
        // Both callbacks capture this, so a harness must stay at its address as long as the canvas
        // lives.
        canvas = std::make_unique<LabelPreviewWidget>(
            std::make_shared<const Json>(label), pageId, LabelPreviewHolders{canvasState, selectedIds, imageBcsLive},
            [this](const Json &changed) { commits.append(changed); },
            [this](const LabelCanvasState &before, const LabelCanvasState &after) {
                viewReports.append({before, after});
            });
        canvas->resize(1000, 700);
        canvas->show();
        QVERIFY(QTest::qWaitForWindowExposed(canvas.get()));
    }

    QWidget *area() const { return &canvas->canvasArea(); }
    // The canvas-area point of label box pixels.
    QPoint areaPoint(double x, double y) const { return canvasAreaPoint(*canvas, x, y); }

    void press(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mousePress(area(), Qt::LeftButton, modifiers, at);
    }
    // Moves in steps of at most 10 px so that the drag starts as a user's would.
    void moveTo(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        // A drag of 35 px is divided by 3.5 into steps of 10 px: three moves leave 5 px, and the
        // last event then lands exactly on the target. Below 10 px the divisor stays 1 and only
        // that last event is sent.
        const QPointF step = QPointF(to - from) / std::max(1.0, QLineF(from, to).length() / 10);
        QPointF at = from;
        while (QLineF(at, to).length() > 10) {
            at += step;
            QTest::mouseEvent(QTest::MouseMove, area(), Qt::NoButton, modifiers, at.toPoint());
        }
        QTest::mouseEvent(QTest::MouseMove, area(), Qt::NoButton, modifiers, to);
    }
    void release(QPoint at, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseRelease(area(), Qt::LeftButton, modifiers, at);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers modifiers = {})
    {
        press(from, modifiers);
        moveTo(from, to, modifiers);
        release(to, modifiers);
    }
    void wheel(int angleY, Qt::KeyboardModifiers modifiers = Qt::ControlModifier)
    {
        const QPointF at(400, 300);
        // The pixel delta is null, so the movement is carried by the angle delta alone, where 120
        // is one notch of a common wheel.
        QWheelEvent event(at, area()->mapToGlobal(at), QPoint(), QPoint(0, angleY), Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(area(), &event);
    }

    // Reads the label as the canvas holds it now, which can be ahead of commits while an editor is
    // open.
    const Json &element(int index) const { return canvas->labelData()["elements"][std::size_t(index)]; }
};
