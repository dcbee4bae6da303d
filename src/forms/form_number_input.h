#pragma once

#include "forms/form_step_arrow.h"
#include "platform/timer_scheduler.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;

// A 28 px number field of the property forms: a text input with an optional grey unit and two small step
// arrows, up above down, at its right. Every edit by the user is one change; leaving the field applies its
// focus-loss rule and is one change too.
class FormNumberInput : public QWidget {
    Q_OBJECT
public:
    struct Options {
        double minimum = 0;
        double maximum = 0;
        QString unit = {};
        bool isInt = true;
        bool allowNegative = false;
        int decimalPlaces = 0;
        // Replaces the default input filter (digits only, or a leading decimal).
        std::function<QString(const QString &)> filter = {};
    };

    FormNumberInput(const Options &options, QWidget *parent = nullptr);
    ~FormNumberInput() override;

    QString text() const;
    // Sets the text without a change being heard.
    void setText(const QString &text);
    bool hasInputFocus() const;
    void setDisabledLook(bool disabled);
    bool isDisabledLook() const { return _disabled; }
    QLineEdit *input() const { return _input; }
    QWidget *upArrow() const { return _arrows.up; }
    QWidget *downArrow() const { return _arrows.down; }

    // Called after every edit, arrow step and focus loss (with the text already updated).
    std::function<void()> onChanged;
    // When set, a typed edit calls this instead of `onChanged`, which then hears only the moments the field
    // is committed: an arrow step and leaving the field (Enter leaves it).
    std::function<void()> onTyping;
    // With `onTyping`, a pause of `ms` after the last typed edit calls `onTypingPause` (else `onChanged`) without
    // the focus-loss rule: the field keeps its text, its caret and the focus. The typing is not over: leaving the
    // field or Enter still commits it.
    void commitAfterTypingPause(int ms) { _typingPauseMs = ms; }
    std::function<void()> onTypingPause;
    // With `onTyping`, Escape while typing calls this instead of any commit: the owner takes back what the
    // typing's pauses applied and shows its value again; the field keeps the focus.
    std::function<void()> onTypingTakenBack;
    // The pause after which typed numbers apply, in the forms and the top bar alike.
    static constexpr int typingPauseMs = 800;
    // When set, the arrows call these instead of stepping within the minimum and maximum.
    std::function<void()> onIncrement;
    std::function<void()> onDecrement;
    // Turns the text into what it becomes when the field is left.
    std::function<QString(const QString &)> focusLossRule;

protected:
    // While the field has the focus its border turns the accent blue.
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Leaving the field, or Enter while typing is heard apart: the focus-loss rule, then the change.
    void _commit();
    void _step(int direction);

    Options _options;
    QLineEdit *_input;
    QLabel *_unit = nullptr;
    FormStepArrows _arrows;
    bool _disabled = false;
    QObject *_focusWatch;
    int _typingPauseMs = 0;
    // Typed since the field was last committed.
    bool _typing = false;
    SingleShotTimer _typingPause{this};
};
