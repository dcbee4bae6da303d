/*
 * Creates two tool buttons and lays them out in a column to the right of a text input. The buttons
 * are children of the field, which deletes them, so the returned struct only points at them. Their
 * clicks are left for the caller to connect.
 */
#include "image_print/stepper_arrows.h"

#include "image_print/image_print_icons.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

StepperArrows StepperArrows::attach(QWidget *field, QLineEdit *input, QSize arrowSize, const QColor &colour)
{
    StepperArrows arrows{new QToolButton(field), new QToolButton(field)};
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (QToolButton *arrow : {arrows.up, arrows.down}) {
        arrow->setAutoRaise(true);
        arrow->setFixedSize(arrowSize);
        arrow->setIconSize(QSize(14, 14));
        // The keyboard stays in the text while the arrows are pressed.
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setCursor(Qt::PointingHandCursor);
        column->addWidget(arrow);
    }
    arrows.setColour(colour);
    // This becomes the field's own layout, so the field must not have one yet: Qt keeps the first
    // and ignores a second.
    auto *row = new QHBoxLayout(field);
    row->setContentsMargins(8, 1, 4, 1);
    row->setSpacing(2);
    row->addWidget(input, 1);
    row->addLayout(column);
    return arrows;
}

void StepperArrows::setColour(const QColor &colour)
{
    // The colour is part of the icons, so a new colour needs both icons made again.
    up->setIcon(imagePrintArrowIcon(true, colour));
    down->setIcon(imagePrintArrowIcon(false, colour));
}
