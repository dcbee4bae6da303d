/*
 * Builds a label whose marks are not symmetric and tells from a picture which way it lies. The lie
 * is found by probing the corners of the box round the marked pixels, so neither the picture's
 * scale nor its margins matter.
 */
#include "red_band_label.h"

#include "pictures.h"

Json labelWithRedTopBand()
{
    // At 15 pixels a millimetre the band spans the full 600 px width, and the square's centre,
    // (300, 225), is the label's.
    Json label = decodeLabelJson(R"({"width":40.0,"height":30.0,"bgColor":"FFFFFF","elements":[
        {"id":"band","type":"image","x":0,"y":0,"width":600,"height":60},
        {"id":"dot","type":"image","x":250,"y":175,"width":100,"height":100}]})");
    label["elements"][0]["imagePath"] = dataAddress(pngOfColour(QSize(600, 60), Qt::red)).toStdString();
    label["elements"][1]["imagePath"] = dataAddress(pngOfColour(QSize(100, 100), Qt::red)).toStdString();
    return label;
}

QRect boundingBoxOf(const QImage &picture, const std::function<bool(QColor)> &test)
{
    QRect box;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (test(picture.pixelColor(x, y)))
                box |= QRect(x, y, 1, 1);
    return box;
}

bool isRed(QColor colour)
{
    return colour.red() > 200 && colour.green() < 80 && colour.blue() < 80;
}

QString redBandLabelLie(const QImage &picture, const std::function<bool(QColor)> &marked)
{
    const QRect box = boundingBoxOf(picture, marked);
    // Smaller boxes leave too little room between the inset probes below.
    if (box.width() < 8 || box.height() < 8)
        return QStringLiteral("none");
    const auto markedAt = [&](int x, int y) { return marked(picture.pixelColor(x, y)); };
    // Two pixels inside the box, away from blended edge pixels.
    const int left = box.left() + 2, right = box.right() - 2, top = box.top() + 2, bottom = box.bottom() - 2;
    // The square is narrower than the band, so the box's corners on the side away from the band
    // stay unmarked.
    if (markedAt(left, top) && markedAt(right, top) && !markedAt(left, bottom))
        return QStringLiteral("upright");
    if (markedAt(right, top) && markedAt(right, bottom) && !markedAt(left, top))
        return QStringLiteral("turned");
    return QStringLiteral("other");
}
