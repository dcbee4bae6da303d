#pragma once

#include "forms/form_step_arrow.h"

#include <QWidget>

#include <functional>

class QLineEdit;

// A white box for a whole number: digits only, with stacked up and down arrows at its right. The owner keeps
// the number: `commit` runs with the text when editing ends (Enter or leaving the box), `step` with +1 or −1
// for the arrows; the owner then shows its text again with setText.
class ImagePrintNumberBox : public QWidget {
    Q_OBJECT
public:
    ImagePrintNumberBox(std::function<void(const QString &)> commit, std::function<void(int)> step,
                        QWidget *parent = nullptr);

    void setText(const QString &text);
    QString text() const;
    void setBoxEnabled(bool enabled);
    QLineEdit *input() const { return _input; }
    QWidget *upArrow() const { return _arrows.up; }
    QWidget *downArrow() const { return _arrows.down; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *_input;
    FormStepArrows _arrows;
};
