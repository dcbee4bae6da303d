// Clipboard text after the clip prefix, decoded as a paste reads it; every element of a clip is written
// back and painted as the canvas paints it.

#include "fuzz_support.h"

#include "canvas/label_clip_text.h"
#include "elements/label_element_paint.h"
#include "model/map_readers.h"

#include <QImage>
#include <QPainter>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    startFuzzApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text =
        QLatin1String(labelClipPrefix) + QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<std::vector<Json>> clip = decodeLabelClipText(text);
    if (!clip)
        return 0;
    // A clip that was read must copy again.
    if (!decodeLabelClipText(encodeLabelClipText(*clip)))
        std::abort();
    QImage canvas(240, 180, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    for (const Json &element : *clip)
        paintLabelElement(painter, element, {});
    return 0;
}
