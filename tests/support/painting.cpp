/*
 * Paints into off-screen images and measures the result pixel by pixel, so tests can judge a
 * drawing without reference pictures. The ink counts and the run lengths share the threshold in
 * isInked, so changing it shifts both.
 */
#include "painting.h"

#include "elements/label_element_paint.h"

#include <QPainter>

#include <cmath>
#include <cstdlib>

QImage paintedOnWhite(QSize size, const std::function<void(QPainter &)> &paint)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(painter);
    painter.end();
    return image;
}

QImage paintedElement(const Json &element, bool selected)
{
    const QSize size = labelElementBoxSize(element).toSize();
    return paintedOnWhite(size, [&](QPainter &painter) {
        ElementPaintOptions options;
        options.selected = selected;
        paintLabelElement(painter, element, options);
    });
}

bool isInked(const QImage &image, int x, int y)
{
    // qGray weighs the channels: pure red gives 87 and counts as ink, a light grey of 200 does
    // not.
    return qGray(image.pixel(x, y)) < 160;
}

int inkedPixelCount(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += isInked(image, x, y);
    return count;
}

bool coloursClose(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
           && std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

bool showsBrokenPicture(const QImage &image)
{
    if (!coloursClose(image.pixel(1, 1), QColor(0xE0, 0xE0, 0xE0))
        || !coloursClose(image.pixel(image.width() - 2, image.height() - 2), QColor(0xE0, 0xE0, 0xE0)))
        return false;
    int marked = 0;
    // Looks at the 24 × 24 pixels around the middle, so the picture must be at least that large.
    // The box's own grey, 224, stays above the limit of 200, and more than 20 of the 576 pixels
    // must be darker.
    for (int y = image.height() / 2 - 12; y < image.height() / 2 + 12; ++y)
        for (int x = image.width() / 2 - 12; x < image.width() / 2 + 12; ++x)
            marked += qGray(image.pixel(x, y)) < 200;
    return marked > 20;
}

QList<int> darkRunLengths(const QImage &image, const QRect &region, bool down)
{
    QList<int> runs;
    const int lines = down ? region.width() : region.height();
    const int length = down ? region.height() : region.width();
    for (int line = 0; line < lines; ++line) {
        const auto inked = [&](int at) {
            return down ? isInked(image, region.left() + line, region.top() + at)
                        : isInked(image, region.left() + at, region.top() + line);
        };
        // Trims the clear ends. A line of clear, ink, ink, clear, ink, clear gives first 1 and
        // last 4, hence runs 2, 1, 1. Without ink, first reaches length and the loop below adds
        // nothing. The lines' runs follow one another in the list with no mark between them.
        int first = 0, last = length - 1;
        while (first < length && !inked(first))
            ++first;
        while (last > first && !inked(last))
            --last;
        for (int at = first; at <= last;) {
            int end = at;
            while (end <= last && inked(end) == inked(at))
                ++end;
            runs.append(end - at);
            at = end;
        }
    }
    return runs;
}
