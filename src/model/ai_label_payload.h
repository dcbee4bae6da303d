#pragma once

#include "model/label_json.h"

// Turns the AI service's label payload into a complete label data map: the label keys with this
// completion's own defaults, "bgImagePath" always null, every element with "locked" and "column" and the
// keys of its type. Elements keep their identity and geometry as sent; a picture named by anything but a web
// or data address is emptied, so that an answer can never make the program read a local file. The result
// is read once through the label readers. Raises LabelDataTypeError for a value of the wrong kind; the
// payload itself is never changed.
Json completeAiLabelPayload(const Json &payload);

// Completes one element map in place by its "type" (a text, or nothing): each key of its type that is
// absent or null takes its default, appended in the type's order; other types stay as they are.
void fillAiElementDefaults(Json &element);
