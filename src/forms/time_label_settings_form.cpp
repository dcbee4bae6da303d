/*
 * Edits the format and the three shifts of a time element and previews the stamp they give. The
 * code here reads the element but does not write to it: a changed format or shift goes out through
 * `_reports`. The preview takes the format from `_dateFormat` but the shifts from the element, so
 * a new shift shows at once if the receiver has stored it by the time its callback returns.
 * `setElement` moves the same widgets to another element.
 */
#include "forms/time_label_settings_form.h"

#include "forms/fade_dropdown.h"
#include "forms/form_inputs.h"
#include "forms/form_number_readers.h"
#include "forms/label_form_field_group.h"
#include "model/time_content.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace {

const QString defaultFormat = QStringLiteral("YYYY-MM-DD");

struct ShiftField {
    const char *key;
    int limit;
};

// Indexed by `Shift`, so the order must stay year, month, day as in that enum.
constexpr ShiftField shiftFields[] = {{"yearDelta", 999}, {"monthDelta", 9999}, {"dayDelta", 99999}};

QStringList formats()
{
    return {defaultFormat,
            QStringLiteral("YYYY-MM"),
            QStringLiteral("YYYY-MM-DD HH:MM"),
            QStringLiteral("YYYY-MM HH:MM"),
            QStringLiteral("HH:MM"),
            QStringLiteral("DD-MM-YYYY")};
}

// A stored format outside `formats()` is kept as it is; the default stands in for a missing one.
QString storedFormat(const Json &element)
{
    return formOptionalText(element, "dateFormat").value_or(defaultFormat);
}

// A field's text as its shift: not a whole number counts as 0; always within the field's range.
int shiftOf(const QString &text, int limit)
{
    // The clamp runs in 64 bits before the narrowing to int: 5000 typed as the year shift gives
    // 999.
    return int(std::clamp<std::int64_t>(parseWholeNumber(text).value_or(0), -limit, limit));
}

// A stored shift beyond its limit is shown clamped, -1500 years as -999, while the element keeps
// its own value.
QString storedShiftText(const Json &element, const ShiftField &field)
{
    return QString::number(std::clamp<std::int64_t>(formInteger(element, field.key, 0), -field.limit, field.limit));
}

} // namespace

// `_dateFormat` is read through the member `_element`, since the parameter has been moved from by
// then; `_element` must stay declared before it. The clock is held by reference and must outlive
// the form.
TimeLabelSettingsForm::TimeLabelSettingsForm(ElementMapRef element, Reports reports, const Clock &clock,
                                             QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _reports(std::move(reports)), _clock(clock),
      _dateFormat(storedFormat(*_element))
{
    QVBoxLayout *column = labelFormScrollingColumn(this);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("time_label_settings"))));
    _preview = new QLabel;
    _preview->setMinimumHeight(36);
    _preview->setAlignment(Qt::AlignCenter);
    _preview->setStyleSheet(QStringLiteral("background: %1; border-radius: 4px; color: %2; font-size: 14px;")
                                .arg(brand::css(brand::fieldGrey), brand::css(brand::text)));
    column->addWidget(_preview);
    _formatDropdown = new FadeDropdown(
        _dateFormat, FadeDropdownItem::fromStrings(formats()),
        [this](const QString &format) {
            // The preview is refreshed before the report, as it needs no stored format, just
            // `_dateFormat`.
            _dateFormat = format;
            _formatDropdown->setValue(format);
            _updateCurrentDateDisplay();
            if (_reports.onDateFormatChanged)
                _reports.onDateFormatChanged(format);
        },
        28);
    column->addWidget(new LabelFormFieldGroup(trKey(QStringLiteral("time_label_format")), _formatDropdown));

    auto *shifts = new QWidget;
    auto *shiftRow = new QHBoxLayout(shifts);
    shiftRow->setContentsMargins(0, 0, 0, 0);
    shiftRow->setSpacing(8);
    const QString captions[] = {trKey(QStringLiteral("time_label_year_delta")),
                                trKey(QStringLiteral("time_label_month_delta")),
                                trKey(QStringLiteral("time_label_day_delta"))};
    for (Shift shift : {year, month, day}) {
        FormNumberInput::Options options;
        options.filter = [](const QString &text) { return keepLeadingInteger(text, true); };
        auto *input = new FormNumberInput(options);
        input->onIncrement = [this, shift] { _step(shift, +1); };
        input->onDecrement = [this, shift] { _step(shift, -1); };
        input->input()->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        leaveOnEnter(input->input());
        // Typing alone reports nothing; leaving the field does, through `_validate`.
        _focusWatches << onFocusLost(input->input(), [this, shift] { _validate(shift); });
        _shiftInputs[shift] = input;
        shiftRow->addWidget(new LabelFormFieldGroup(captions[shift], input, shifts), 1);
    }
    column->addWidget(shifts);
    column->addSpacing(4);
    _rows = new LabelTextRows(_element, _reports.rows, LabelTextRowsKind::textLike, true);
    column->addWidget(_rows);
    _readShifts();
    _updateCurrentDateDisplay();
}

void TimeLabelSettingsForm::setElement(ElementMapRef element)
{
    // The same element object changes nothing, so text still being typed in a shift field survives
    // the call.
    if (element.get() == _element.get())
        return;
    _element = std::move(element);
    const QString format = storedFormat(*_element);
    if (format != _dateFormat) {
        _dateFormat = format;
        _formatDropdown->setValue(format);
    }
    _readShifts();
    _updateCurrentDateDisplay();
    _rows->setElement(_element);
}

QString TimeLabelSettingsForm::previewText() const
{
    return _preview->text();
}

void TimeLabelSettingsForm::_readShifts()
{
    for (Shift shift : {year, month, day})
        _shiftInputs[shift]->setText(storedShiftText(*_element, shiftFields[shift]));
}

void TimeLabelSettingsForm::_updateCurrentDateDisplay()
{
    // The stamp of the stored shifts in the chosen format; the element's own content text is not previewed.
    Json stamp = Json::object();
    stamp["dateFormat"] = _dateFormat.toStdString();
    for (const ShiftField &field : shiftFields)
        stamp[field.key] = std::clamp<std::int64_t>(formInteger(*_element, field.key, 0), -field.limit, field.limit);
    _preview->setText(formatTimeLabelElementContent(stamp, _clock));
}

// Counts from the text in the field, not from the stored shift: 5 typed and not yet reported
// becomes 6 on the up arrow. At a limit the value stays, 999 + 1 giving 999, and is still
// reported.
void TimeLabelSettingsForm::_step(Shift shift, int direction)
{
    FormNumberInput *input = _shiftInputs[shift];
    const int limit = shiftFields[shift].limit;
    const std::int64_t value = std::int64_t(shiftOf(input->text(), limit)) + direction;
    input->setText(QString::number(std::clamp<std::int64_t>(value, -limit, limit)));
    _notifyDeltaChanged();
}

// Puts the text into the form in which it is reported, then reports even when nothing changed.
void TimeLabelSettingsForm::_validate(Shift shift)
{
    FormNumberInput *input = _shiftInputs[shift];
    const QString text = QString::number(shiftOf(input->text(), shiftFields[shift].limit));
    if (input->text() != text)
        input->setText(text);
    _notifyDeltaChanged();
}

void TimeLabelSettingsForm::_notifyDeltaChanged()
{
    // The report goes first because the preview below reads the shifts back from the element.
    if (_reports.onDeltaChanged)
        _reports.onDeltaChanged(shiftOf(_shiftInputs[year]->text(), shiftFields[year].limit),
                                shiftOf(_shiftInputs[month]->text(), shiftFields[month].limit),
                                shiftOf(_shiftInputs[day]->text(), shiftFields[day].limit));
    _updateCurrentDateDisplay();
}

TimeLabelSettingsForm::~TimeLabelSettingsForm()
{
    // The watches call `_validate` on this form, so they must go before the base class destroys
    // the fields and the members are gone.
    qDeleteAll(_focusWatches);
}
