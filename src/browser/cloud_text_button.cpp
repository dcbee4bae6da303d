/*
 * Makes the button without a parent; the caller must place it in a layout or delete it.
 */
#include "browser/cloud_text_button.h"

#include <QPushButton>

QPushButton *cloudTextButton(const QString &text, const QString &name)
{
    auto *button = new QPushButton(text);
    button->setObjectName(name);
    button->setCursor(Qt::PointingHandCursor);
    button->setFlat(true);
    return button;
}
