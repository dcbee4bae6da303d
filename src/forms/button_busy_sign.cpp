#include "forms/button_busy_sign.h"

#include "forms/busy_spinner.h"

#include <QHBoxLayout>
#include <QPushButton>

#include <algorithm>

void showButtonBusy(QPushButton *button, bool busy, const QString &text, QColor colour)
{
    auto *spinner = button->findChild<BusySpinner *>(QString(), Qt::FindDirectChildrenOnly);
    if (!spinner && busy) {
        const int side = std::min(20, button->height() - 8);
        spinner = new BusySpinner(side, 2, button, colour);
        spinner->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Centred by a layout of the button's own, so it stays in the middle when the button is resized.
        auto *centre = new QHBoxLayout(button);
        centre->setContentsMargins(0, 0, 0, 0);
        centre->addWidget(spinner, 0, Qt::AlignCenter);
    }
    button->setText(busy ? QString() : text);
    if (spinner)
        spinner->setVisible(busy);
}
