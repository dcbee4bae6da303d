#pragma once

#include "model/label_json.h"

#include <QByteArray>
#include <QSizeF>

#include <functional>

class QPainter;
class QTransform;

// The text of an element map without the keys that only place its box (x, y, rotation, column) or name
// it (id, locked): two elements with the same key look the same in their own boxes.
QByteArray elementLookKey(const Json &element);

// Draws `paint` (which draws into the box at the origin, reaching at most `reach` px past its edges)
// through a kept picture at the device's resolution, when that gives the same pixels within 1/8 px of
// placement: a raster painter under translation and scaling, and with `turned` also under turns (the
// picture is then kept turned, one per angle). Returns false, drawing nothing, when it does not apply;
// the caller then paints directly. Patterned outlines, laid-out text and code modules cost far more to
// rasterise than to copy.
bool paintThroughRasterCache(QPainter &painter, const QByteArray &lookKey, const QSizeF &box, qreal reach,
                             const std::function<void(QPainter &)> &paint, bool turned = false);

// How paintThroughRasterCacheLater answered.
enum class KeptPictureShown {
    Drawn,   // the kept picture was drawn
    Later,   // the picture is being drawn on a worker thread; nothing was drawn
    NotKept, // no picture applies (see paintThroughRasterCache); nothing was drawn, the caller paints directly
};

// For a view that must not stall: paintThroughRasterCache, except that a picture not kept yet is drawn on a
// worker thread by the painter `makePaint` gives (it must own whatever it reads), and `ready` is called on the
// application's thread once the picture is kept. Call it on the application's thread.
KeptPictureShown paintThroughRasterCacheLater(QPainter &painter, const QByteArray &lookKey, const QSizeF &box,
                                              qreal reach,
                                              const std::function<std::function<void(QPainter &)>()> &makePaint,
                                              const std::function<void()> &ready, bool turned = false);
// No picture is being drawn on a worker thread for paintThroughRasterCacheLater.
bool rasterCachePicturesIdle();

// Draws the picture paintThroughRasterCache would keep for the box under `toDevice` (a raster device's
// world transform), drawing nothing else. It may run on worker threads, `paint` included, so that a
// capture's pictures are drawn side by side before the capture copies them. A picture is drawn once: a
// thread that needs one while another thread draws it waits for that drawing.
void keepRasterCachePicture(const QTransform &toDevice, const QByteArray &lookKey, const QSizeF &box, qreal reach,
                            const std::function<void(QPainter &)> &paint, bool turned = false);

// While one lives on a thread, paintThroughRasterCache there copies a picture already kept but keeps none
// it would have to draw: the element is drawn straight onto the device. A one-shot output (an export, a
// print job) reads each picture once, so drawing and keeping it would only cost memory and time.
class OneShotRasterPainting {
public:
    OneShotRasterPainting();
    ~OneShotRasterPainting();
    OneShotRasterPainting(const OneShotRasterPainting &) = delete;
    OneShotRasterPainting &operator=(const OneShotRasterPainting &) = delete;
};

// How many pictures are kept now.
qsizetype keptRasterPictureCount();
