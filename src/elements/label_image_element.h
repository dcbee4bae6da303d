#pragma once

#include "model/image_bcs_live_thumb.h"
#include "model/label_json.h"

#include <optional>

class QPainter;

// Draws an "image" element map (a sticker too) in its unrotated box of width × height: the picture covers
// the box, through its preset and brightness, contrast and saturation, at its opacity; a live adjustment, when
// given, stands for the stored brightness, contrast and saturation.
void paintLabelImageElement(QPainter &painter, const Json &element, const std::optional<ImageBcsLiveThumb> &live);
