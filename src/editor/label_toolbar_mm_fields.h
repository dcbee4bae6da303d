#pragma once

#include "editor/label_toolbar_geometry.h"
#include "forms/form_step_arrow.h"
#include "platform/observation.h"
#include "platform/timer_scheduler.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;

// One field of the top bar's grid: a grey caption and a 102 × 26 box with the value (two decimals), "mm" and an
// up arrow over a down arrow. While editing is enabled the value is a text field: Enter or leaving it after
// typing sends the parsed value and shows what was stored, its first digits in view; a pause in the typing sends
// it as a change still being made, as the side panel's fields do; typing that ends with nothing readable (emptied,
// letters) or with Escape takes back what its pauses sent and shows the value again; leaving it untouched sends
// nothing. New values from the selection replace the text, except while the user is typing in it.
class MmSteplineField : public QWidget {
    Q_OBJECT
public:
    using Step = std::function<void(int direction)>;
    // `whileTyping`: sent at a pause in the typing, one undo step with the value that ends it.
    using Set = std::function<void(LabelToolbarMmField field, double millimetres, bool whileTyping)>;
    // The typing ended with nothing readable, or Escape, after a pause sent a value: the label goes back to before
    // it.
    using TakeBack = std::function<void()>;

    MmSteplineField(const QString &captionKey, LabelToolbarMmField field, QWidget *parent = nullptr);

    // New inputs: the value, whether stepping and editing are enabled (both or neither), and the callbacks (none
    // when disabled).
    void setInputs(double valueMm, bool enabled, Step onStep, Set onSet, TakeBack onTakeBack = {});

    LabelToolbarMmField field() const { return _field; }
    QLineEdit *input() const { return _input; }
    QWidget *upArrow() const { return _arrows.up; }
    QWidget *downArrow() const { return _arrows.down; }
    QWidget *unit() const { return _unit; }
    // The value as the field shows it.
    QString shownText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _showFocus(bool focused);
    void _onFocusChange(bool focused);
    void _submitIfParsed();
    // Escape while typing: the label as before the typing, the field keeping the focus.
    void _takeBackTyping();
    void _sendAtPause();
    void _showValue();

    LabelToolbarMmField _field;
    double _value = 0;
    bool _hasValue = false;
    bool _enabled = false;
    bool _dirty = false;
    // A pause of this typing sent a value, which the label shows.
    bool _sentAtPause = false;
    SingleShotTimer _typingPause{this};
    Step _onStep;
    Set _onSet;
    TakeBack _onTakeBack;
    QWidget *_box;
    QLineEdit *_input;
    QLabel *_plain;
    QLabel *_unit;
    FormStepArrows _arrows;
};

// The four size and position fields of the selection (W and X above, H and Y below), following the
// selection style; enabled while something unlocked is selected, otherwise shown at half opacity.
class LabelToolbarMmGrid : public QWidget {
    Q_OBJECT
public:
    using OnMmStep = std::function<void(LabelToolbarMmField field, int direction)>;
    using OnMmSetAbsolute = MmSteplineField::Set;
    using OnMmTakeBack = MmSteplineField::TakeBack;

    LabelToolbarMmGrid(OnMmStep onMmStep, OnMmSetAbsolute onMmSetAbsolute, OnMmTakeBack onMmTakeBack,
                       QWidget *parent = nullptr);

    MmSteplineField *field(LabelToolbarMmField field) const;

private:
    void _follow();

    OnMmStep _onMmStep;
    OnMmSetAbsolute _onMmSetAbsolute;
    OnMmTakeBack _onMmTakeBack;
    QList<MmSteplineField *> _fields;
    Observation _styleObservation;
};
