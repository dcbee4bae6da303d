#pragma once

#include "elements/label_picture_store.h"
#include "model/label_json.h"
#include "print/label_capture_pictures.h"
#include "print/label_export_canvas.h"

#include <QImage>
#include <QSize>
#include <QSizeF>

#include <functional>

class QPaintDevice;
class QPainter;

// Receives the capture's rows top to bottom, a band at a time (ARGB32_Premultiplied); the picture is
// only valid during the call. `prepare`, where given, may run once while the first band is drawn on
// another thread: the receiver takes the memory it will need in that wait.
struct CaptureBandSink {
    std::function<void(const QImage &band)> take;
    std::function<void()> prepare = {};
};

// The most a label's picture may have: a side, and pixels in all. The ratio keeps ordinary labels within 4096 px a
// side; only strips of metres pass these, and they fail as a picture that cannot be made instead of a wrong one.
inline constexpr double kLargestLabelPictureSide = 32767.0;
inline constexpr double kLargestLabelPicturePixels = 8192.0 * 8192.0;

// The size in pixels of the label's picture at `ratio` pixels per export pixel; raises LabelExportError for
// one too large to make.
QSize labelPictureSize(const Json &labelData, double ratio);
// The same without the bounds, in whole pixels however many (a side that is not a number counts as one past the
// largest).
QSizeF labelPictureSizeUnbounded(const Json &labelData, double ratio);

// The geometry of a label's picture drawn in bands of rows: which rows each band holds, and how one band is
// drawn so that its pixels are what the whole picture would hold there. The constructor loads the label's
// pictures and reads its map; drawing a band reads only what it prepared, so bands may be drawn on several
// threads at once where `paintsOnAnyThread`. The label's pictures are loaded on the application's thread, so
// that a capture may run on any, each decoded at the size the bands draw it.
class LabelCaptureBands {
public:
    // Raises LabelExportError for a picture too large to make, LabelDataTypeError for a damaged map.
    LabelCaptureBands(const Json &labelData, double ratio, int bandRows,
                      SymbolModuleGrid codeModules = SymbolModuleGrid::AreaFraction);

    int count() const { return (_size.height() + _rowsPerBand - 1) / _rowsPerBand; }
    bool paintsOnAnyThread() const { return _canvas.paintsOnAnyThread(); }
    // A picture that holds any band; raises LabelExportError when it cannot be made.
    QImage newBand() const;
    // Makes a band transparent, taking its memory for writing first.
    static void clear(QImage &band);
    // Draws the band `index` on a cleared band picture (or on a device that only lays it out).
    void paint(QPaintDevice &band, int index) const;
    // Hands the band's own rows of a drawn band picture on to the sink.
    void handOn(const QImage &band, int index, const CaptureBandSink &sink) const;
    // Once every band is drawn, which encoded the codes side by side: raises LabelShownCodeNotEncoded for the first
    // code of the label whose data the generator refused, drawn empty.
    void refuseCodesNotEncoded() const;

private:
    // Places the painter's origin at the strip's corner, as the whole picture shows it.
    void placeStrip(QPainter &painter) const;
    int _top(int index) const { return index * _rowsPerBand; }
    // The first picture row a band draws: a few rows above its own.
    int _drawnFrom(int index) const;

    double _ratio;
    QSizeF _unrotated;
    QSizeF _rotated;
    int _quarterTurns;
    QSize _size;
    int _rowsPerBand;
    int _lead;
    LabelExportCanvas _canvas;
    // What every band draws for the label's pictures, settled before the first.
    LabelCapturePictures _pictures;
    // The codes the bands draw, with their elements' positions in the label's list.
    QList<LabelCodeInList> _codes;
};
