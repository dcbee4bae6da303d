#pragma once

#include "model/label_json.h"
#include "model/qt_text_engine.h"

#include <QPointF>
#include <QSizeF>

#include <optional>

// The kinds the editor's insert bar can add, in index order.
enum class LabelEditAddType {
    text,
    image,
    qrcode,
    barcode,
    rect,
    time,
    stickers,
    form,
    serial_number,
    shape_line,
    shape_rect,
    shape_circle,
    shape_ellipse,
    shape_triangle,
};

// The label box in editor px for placing new elements: label mm × 15 × the editor fit as stored (a missing fit
// counts as 1); none when the label has no width or no height.
std::optional<QSizeF> labelCanvasSizeForNewElement(const Json &labelData);

// Where a new box of boxSize goes: centred in the canvas when the list is empty and the canvas is known, else
// cascaded in groups of three (130 px apart, each 8 px right of and 10 px below the one inserted before it).
QPointF computeNewElementPosition(qsizetype count, const Json &elements, std::optional<double> canvasHeight,
                                  std::optional<double> canvasWidth, double boxHeight, double boxWidth);

struct NewLabelElementOptions {
    std::optional<QString> picturePath;
    std::optional<double> canvasHeight;
    std::optional<double> canvasWidth;
    std::optional<double> imageInitialWidth;
    std::optional<double> imageInitialHeight;
    bool isSticker = false;
};

// A complete new element map of the kind with its default look, placed for the given element list (which it does
// not change; the caller appends it). Time and serial-number boxes are measured to their text.
Json createLabelElement(LabelEditAddType kind, const Json &elements, const NewLabelElementOptions &options = {},
                        const TextEngine &engine = qtTextEngine());
