/*
 * Answers size queries from the given size and other metrics from a one-pixel QImage, while
 * painting reaches an engine that discards it.
 */
#include "print/layout_only_device.h"

LayoutOnlyDevice::LayoutOnlyDevice(const QSize &size) : _size(size) {}

QPaintEngine *LayoutOnlyDevice::paintEngine() const
{
    return &_engine;
}

int LayoutOnlyDevice::metric(PaintDeviceMetric metric) const
{
    switch (metric) {
    case PdmWidth: return _size.width();
    case PdmHeight: return _size.height();
    default: return _picture.metric(metric);
    }
}
