#pragma once

#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "model/label_undo_provider.h"
#include "model/qt_text_engine.h"
#include "platform/observation.h"

#include <QPoint>
#include <QSize>
#include <QString>

#include <memory>

// A label tab with one page showing it (at the window's least size, 1280 × 800, unless told), titled "Label" unless
// told.
struct LabelPageHarness {
    Observation tabs;
    QString pageId;
    std::unique_ptr<QBLabelPage> page;

    explicit LabelPageHarness(const Json &label, QSize size = {1280, 800},
                              const TextEngine &textEngine = qtTextEngine(), const QString &title = QStringLiteral("Label"));
    ~LabelPageHarness();

    const LabelUndoState &undo() const;
    Json storedLabel() const;
    LabelPreviewWidget &canvas() const { return page->canvas(); }
    // The canvas-area point of label box pixels.
    QPoint areaPoint(double x, double y) const;
    // A press, two moves and a release with the left button.
    void drag(QPoint from, QPoint to);
};
