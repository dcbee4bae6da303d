#pragma once

#include "model/label_json.h"
#include "model/map_readers.h"

#include <utility>

// Runs a change of an element map on a copy and keeps it only when it completes, so that a key of the wrong
// kind found half way (LabelDataTypeError) leaves the element as it was. A null element is left alone.
template <typename Change>
void changeElementWholly(Json &element, Change change)
{
    if (element.is_null())
        return;
    if (!element.is_object())
        throw LabelDataTypeError("element", "a map");
    Json changed = element;
    change(changed);
    element = std::move(changed);
}
