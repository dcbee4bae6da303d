#pragma once

#include <QWidget>

#include <functional>

class QLineEdit;
class QToolButton;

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
    QToolButton *upArrow() const { return _up; }
    QToolButton *downArrow() const { return _down; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLineEdit *_input;
    QToolButton *_up;
    QToolButton *_down;
};
