#pragma once

#include "canvas/canvas_view_geometry.h"
#include "model/label_json.h"
#include "model/qt_text_engine.h"

#include <QHash>
#include <QPointF>
#include <QString>

// Resizing and rotating one element from its handles. Every movement changes the element map in place and
// keeps the centre of its box; the caller redraws after each change and commits when the gesture ends.
// Text-like elements reflow (or scale their text in scale mode), images and 2-D codes keep their
// proportions, barcodes keep three to one, shapes and tables stretch freely. Ids without an element and
// locked elements are left alone. Readers raise LabelDataTypeError for keys of the wrong kind.

inline constexpr double resizeMinSide = 8;
inline constexpr double resizeMaxSide = 9999;
inline constexpr double barcodeMaxHeight = 3333;
// One scale-mode movement changes the box and the text scale factor by at most this ratio.
inline constexpr double scaleModeMaxStep = 1.08;

// The resize gestures of one canvas: a scale-mode resize measures every movement against the box and
// text scale factor its element had when the drag began, per element id.
class ElementResizeSession {
public:
    explicit ElementResizeSession(const TextEngine &engine = qtTextEngine()) : _engine(engine) {}

    void expandStart(const Json &label, const QString &id);
    // One movement of the resize handle in inner-frame pixels; answers whether the element changed.
    bool expandUpdate(Json &label, const QString &id, QPointF delta, const CanvasViewGeometry &geometry);
    void expandEnd(const QString &id);

    bool hasScaleBaseline(const QString &id) const { return _baselines.contains(id); }

private:
    struct Baseline {
        double h = 0;
        double tsf = 1;
        double w = 0;
    };

    bool scaleModeUpdate(Json &element, const QString &id, double f, QPointF centre);
    // Shrinks the text scale factor (within one step) while the text needs more than the height.
    void fitScaledTextToHeight(Json &element, double width, double height) const;

    const TextEngine &_engine;
    QHash<QString, Baseline> _baselines;
    QHash<QString, double> _factors;
};

// Adds the turn to the element's `rotation`, unreduced and unsnapped; false for a missing or locked element.
bool rotateElementBy(Json &label, const QString &id, double degrees);
