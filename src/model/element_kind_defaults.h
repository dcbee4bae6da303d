#pragma once

#include "model/element_kinds.h"
#include "model/label_json.h"

#include <QSizeF>

#include <utility>
#include <vector>

// Keys with the values they start with, in the order they are written.
using ElementKeyDefaults = std::vector<std::pair<const char *, Json>>;

// What an element of a kind starts with; every reader of a kind's defaults reads this one row.
struct ElementKindDefaults {
    // The box a new element is inserted with (a shape's is the rectangle's).
    QSizeF newBox;
    // The keys the editor writes into a new element after the common ones (a shape's are the rectangle's).
    // The inserter replaces the values that depend on the insertion: the edit hint as a text's content,
    // the picked picture, a table's cells (half its box).
    ElementKeyDefaults newKeys;
    // The keys an element of a generated label gets where they are missing or null. These are the
    // generator's own and differ from the editor's, in font sizes and alignment among others.
    ElementKeyDefaults generatedKeys;
};

const ElementKindDefaults &elementKindDefaults(ElementKind kind);
