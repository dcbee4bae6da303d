/*
 * Builds the arrows in a column of their own, then sets that column beside the input, which takes
 * the spare width.
 */
#include "image_print/image_print_step_arrows.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

FormStepArrows imagePrintStepArrows(QWidget *field, QLineEdit *input, const FormStepArrow::Look &look,
                                    const std::function<void(int)> &onStep)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    const FormStepArrows arrows = FormStepArrows::stacked(column, look, field, onStep);
    // Installing the row on the field makes it the input's parent; the field must not have a
    // layout yet.
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(8, 1, 4, 1);
    row->setSpacing(2);
    row->addWidget(input, 1);
    row->addLayout(column);
    return arrows;
}
