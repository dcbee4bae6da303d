#pragma once

#include "model/label_json.h"

// The label with the editor fit of the canvas's copy when it has none of its own yet: a new tab's fit is first
// recorded by its canvas and reaches the tab with the first commit, and changes made by the page before then
// must count millimetres and place elements at the fit the canvas shows.
Json withEditorFitOf(Json label, const Json &canvasLabel);
