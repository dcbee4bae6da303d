#pragma once

#include "image_print/picked_image.h"

#include <QList>
#include <QUrl>

// The most pictures one drop adds: a dropped disk stops here instead of filling the memory.
inline constexpr int droppedPicturesBound = 2000;

// The pictures of a drop, in the order of its items, with their header sizes.
struct DroppedPictures {
    QList<PickedImageRef> pictures;
    // The bound was reached and the rest of the drop left out.
    bool stoppedAtBound = false;
};

// Collects the pictures of dropped files and folders: folders are entered however deep they are nested, each
// real folder once (a link back into a folder already walked is refused), up to `bound` pictures. Reads only
// folders and picture headers, so it may run on any thread.
DroppedPictures collectDroppedPictures(const QList<QUrl> &urls, int bound = droppedPicturesBound);
