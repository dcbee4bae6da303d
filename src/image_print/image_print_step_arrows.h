#pragma once

#include "forms/form_step_arrow.h"

#include <functional>

class QLineEdit;

// Lays out an image print number field: its text `input`, then its up and down arrows stacked at the right.
FormStepArrows imagePrintStepArrows(QWidget *field, QLineEdit *input, const FormStepArrow::Look &look,
                                    const std::function<void(int)> &onStep);
