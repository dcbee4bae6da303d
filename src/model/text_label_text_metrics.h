#pragma once

#include "model/label_json.h"
#include "model/number_entry.h"
#include "model/qt_text_engine.h"

#include <QSizeF>

#include <optional>

// Measuring rules of the text-like elements ("text", "time", "serial_number" and the text box "rect"): their
// box follows their content, font, spacing and direction. Functions that say so write "width" and "height"
// (as reals) into the element map in place; all raise LabelDataTypeError for keys of the wrong JSON kind.

// The style a text-like element is measured in at font size fontPx: bold from fontWeight, always upright,
// letterSpacing unscaled, one line fontPx + lineSpacing high, the family from the font key.
TextLayoutStyle textLabelPainterStyleForElement(const Json &element, double fontPx);

// The size a text needs on one element without a width limit ("\n" still breaks): widest line + 6 (+ twice the
// bleed when italic, + the skew bump), at least 40; height + 6, at least 24. Vertical direction measures the block.
QSizeF computeTextLabelSizeForElement(const Json &element, const QString &text,
                                      const TextEngine &engine = qtTextEngine());
// The same for text in vertical direction: block width + 6 (at least 40) × block height + 6 (at least 24).
QSizeF computeRotatedTextLabelSize(const Json &element, const QString &text, const TextEngine &engine = qtTextEngine());
// The height of the element's content wrapped at width: laid-out height + 8, at least 24.
double computeTextLabelHeightForElement(const Json &element, double fontPx, double width,
                                        const TextEngine &engine = qtTextEngine());

// Fits a text element's width to the widest line of text (not for vertical or spread text): the need
// clamp(widest + 8 + 2 × bleed + 6, 40, 9999) + skew bump replaces a width it differs from by 0.25 px or more.
void expandTextLabelWidthForContentIfNeeded(Json &element, const QString &text,
                                            const TextEngine &engine = qtTextEngine());
// Brings a text element's width and height up to date with its content; an italic element never gets lower.
void recalcTextLabelHeight(Json &element, const TextEngine &engine = qtTextEngine());
// Stores the content, then fits the width and recalculates the height.
void applyTextLabelContentChange(Json &element, const QString &text, const TextEngine &engine = qtTextEngine());
// Stores the given spacings (unscaled by textScaleFactor), then refits.
void applyTextLabelSpacingChange(Json &element, std::optional<double> letterSpacing, std::optional<double> lineSpacing,
                                 const TextEngine &engine = qtTextEngine());
// Stores the given font key and, when a size entry is given, fontSize as a real (the current size when the entry
// did not read), then refits.
void applyTextLabelFontChange(Json &element, const std::optional<QString> &fontKey,
                              const std::optional<NumberEntry> &fontSize, const TextEngine &engine = qtTextEngine());
// Refits after textReversed changed, by type: time and serial-number bounds, text height; other types stay.
void recalcLabelTextLikeElementBoundsAfterDirection(Json &element, const TextEngine &engine = qtTextEngine());

// The text that stands for the element when it is measured.
QString textLikeContentForMetrics(const Json &element);
// The outer height the element's text needs at outer width: at least 24 unless enforceMinOuterHeight is false.
double computeTextLikeRequiredOuterHeightForWidth(const Json &element, double width, bool enforceMinOuterHeight = true,
                                                  const TextEngine &engine = qtTextEngine());

// A time element sized to its shown stamp (single-line size of the text, or its vertical block).
void recalcTimeLabelElementBounds(Json &element, const TextEngine &engine = qtTextEngine());
// A serial-number element sized to its trimmed content, else its prefixCode, else "123456".
void recalcSerialNumberLabelElementBounds(Json &element, const TextEngine &engine = qtTextEngine());
