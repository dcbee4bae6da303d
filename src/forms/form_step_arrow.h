#pragma once

#include "forms/form_icons.h"

#include <QColor>
#include <QMarginsF>
#include <QSize>
#include <QWidget>

#include <functional>

class QBoxLayout;

// One of the step arrows of a number field: a small up or down triangle with a hand cursor. A release over it
// runs `onTap` unless it is inert; inert, it is drawn in its own colour and opacity.
class FormStepArrow : public QWidget {
public:
    struct Look {
        QSize size;
        QMarginsF iconInset; // the triangle's box inside the arrow
        QColor colour;
        QColor inertColour;
        qreal inertOpacity = 1.0;
    };

    FormStepArrow(FormIcon icon, const Look &look, QWidget *parent);

    std::function<void()> onTap;
    bool inert = false;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    FormIcon _icon;
    Look _look;
};

// A number field's up and down arrows, stacked: a tap on one runs the field's step with +1 or -1.
struct FormStepArrows {
    FormStepArrow *up = nullptr;
    FormStepArrow *down = nullptr;

    // Makes the two arrows as children of `parent` and adds them one above the other to `column`.
    static FormStepArrows stacked(QBoxLayout *column, const FormStepArrow::Look &look, QWidget *parent,
                                  const std::function<void(int)> &onStep);
    // Inert arrows take no taps and are drawn in their inert look.
    void setInert(bool inert);
};
