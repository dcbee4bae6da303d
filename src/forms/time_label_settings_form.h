#pragma once

#include "forms/label_text_rows.h"
#include "model/clock.h"

#include <QList>
#include <QWidget>

#include <array>
#include <functional>

class FadeDropdown;
class FormNumberInput;
class QLabel;

// The form of one selected time element: a preview of the stamp, its format, the year, month and day shifts,
// then the shared text rows. A shift is reported, all three together, when its field is left or on an arrow.
class TimeLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    struct Reports {
        std::function<void(const QString &dateFormat)> onDateFormatChanged;
        std::function<void(int yearDelta, int monthDelta, int dayDelta)> onDeltaChanged;
        LabelTextRowReports rows;
    };
    enum Shift { year, month, day };

    TimeLabelSettingsForm(ElementMapRef element, Reports reports, const Clock &clock = systemClock(),
                          QWidget *parent = nullptr);
    ~TimeLabelSettingsForm() override;

    void setElement(ElementMapRef element);

    QString previewText() const;
    FadeDropdown *formatDropdown() const { return _formatDropdown; }
    FormNumberInput *shiftInput(Shift shift) const { return _shiftInputs[shift]; }
    LabelTextRows *rows() const { return _rows; }

private:
    QList<QObject *> _focusWatches;
    void _readShifts();
    void _updateCurrentDateDisplay();
    void _step(Shift shift, int direction);
    void _validate(Shift shift);
    void _notifyDeltaChanged();

    ElementMapRef _element;
    Reports _reports;
    const Clock &_clock;
    QString _dateFormat;
    QLabel *_preview;
    FadeDropdown *_formatDropdown;
    std::array<FormNumberInput *, 3> _shiftInputs{};
    LabelTextRows *_rows;
};
