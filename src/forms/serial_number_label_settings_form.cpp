/*
 * Shows one serial-number element as editable fields and turns their texts into a run of label
 * lines. The constructor builds the fields, the pad-zero dropdown, the button and the text rows
 * from the element map, which the code here only reads. Edits leave through the Reports callbacks,
 * and setElement brings a new map into the same widgets. The Field enum indexes sequenceFields,
 * the captions and _fields alike, so these must keep one order.
 */
#include "forms/serial_number_label_settings_form.h"

#include "forms/fade_dropdown.h"
#include "forms/field_value_watch.h"
#include "forms/form_inputs.h"
#include "forms/form_number_readers.h"
#include "forms/label_form_field_group.h"
#include "model/label_guard.h"
#include "model/map_readers.h"
#include "model/serial_number_content.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Ties a sequence field to its key in the element map and to the rule for what it shows when
// nothing usable is stored.
struct SequenceField {
    const char *key;
    // The setting's default, shown when the key is absent.
    QString SerialNumberSettings::*fallback;
    // Whether an empty stored value shows the default too: the numbers have to be something, while a prefix or
    // suffix the user cleared stays empty.
    bool emptyShowsFallback;
};

using S = SerialNumberSettings;
// Rows stand in the order of the Field enum: sequenceFields[suffix] is row 3, counted from 0, so a
// new field needs its row at the matching place.
const SequenceField sequenceFields[] = {{"prefixCode", &S::prefixCode, false}, {"startCode", &S::startCode, true},
                                        {"endCode", &S::endCode, true},        {"suffixCode", &S::suffixCode, false},
                                        {"interval", &S::interval, true},      {"repeatCount", &S::repeatCount, true}};

// The prefix across the whole width, then the other groups two to a row.
QGridLayout *fieldGrid(const QList<QWidget *> &groups)
{
    auto *grid = new QGridLayout;
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);
    grid->addWidget(groups[SerialNumberLabelSettingsForm::prefix], 0, 0, 1, 2);
    // Group 1 goes to row 1, column 0, group 2 to row 1, column 1, and so on to group 6, the
    // pad-zero choice, in row 3, column 1.
    for (int i = 1; i < groups.size(); ++i)
        grid->addWidget(groups[i], (i + 1) / 2, (i + 1) % 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    return grid;
}

} // namespace

// "7" and "42" pass, while "100" fails on its length, "4a" on its characters, and "0" and "07" on
// the leading zero.
bool _OneToNinetyNineInputFormatter::accepts(const QString &text)
{
    // Empty passes so that the field can be cleared before a new number is typed. The early return
    // also protects front() below, which needs at least one character.
    if (text.isEmpty())
        return true;
    if (text.size() > 2)
        return false;
    // Compared with the ASCII digits, because QChar::isDigit would let through the digits of other
    // scripts too.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return text.front() != QLatin1Char('0');
}

// No Intermediate state is needed, since whatever is typed on the way to an accepted number is
// itself accepted: 42 is reached through 4.
QValidator::State _OneToNinetyNineInputFormatter::validate(QString &input, int &) const
{
    return accepts(input) ? Acceptable : Invalid;
}

// _padZero is read from the map that _element already holds, which works because the class
// declares _element before _padZero.
SerialNumberLabelSettingsForm::SerialNumberLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _reports(std::move(reports)), _padZero(_storedPadZero())
{
    QVBoxLayout *column = labelFormScrollingColumn(this);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("serial_number_label_settings"))));
    QList<QWidget *> groups = _buildSequenceGroups();
    // Has to come after the sequence groups: fieldGrid places the groups by index, and the first
    // six match Field.
    groups << _buildPadZeroGroup();
    column->addLayout(fieldGrid(groups));
    column->addWidget(_buildMakeSequenceButton());
    _rows = new LabelTextRows(_element, _reports.rows, LabelTextRowsKind::textLike, false);
    column->addWidget(_rows);
}

// Besides returning the groups it fills _fields, _focusWatches and _prefixCodeCtrl, on which
// setElement, make-sequence and the destructor rely.
QList<QWidget *> SerialNumberLabelSettingsForm::_buildSequenceGroups()
{
    const QString captions[] = {
        trKey(QStringLiteral("serial_number_prefix_code")), trKey(QStringLiteral("serial_number_start_code")),
        trKey(QStringLiteral("serial_number_end_code")),    trKey(QStringLiteral("serial_number_suffix_code")),
        trKey(QStringLiteral("serial_number_interval")),    trKey(QStringLiteral("serial_number_repeat_count"))};
    QList<QWidget *> groups;
    // _fields grows by appending, so this list must follow the order of the enum for
    // _fields[field] to give the right input.
    for (Field field : {prefix, start, end, suffix, interval, repeatCount}) {
        auto *input = makeFormLineField(_display(field), field == prefix ? QStringLiteral("ABCD") : QString());
        _fields << input;
        groups << new LabelFormFieldGroup(captions[field], input);
        if (field == start || field == end) {
            // The input owns the validator as its parent. It restrains typing only:
            // QLineEdit::setText, which setElement uses, does not validate, so a stored 150 would
            // still be shown.
            input->setValidator(new _OneToNinetyNineInputFormatter(input));
            input->setInputMethodHints(Qt::ImhDigitsOnly);
        }
        if (field == prefix)
            continue;
        // Picks the member of Reports this field calls. The pointer to member is captured by
        // value, and whether a function is set there is tested when the focus is lost.
        const TextReport Reports::*report = field == start      ? &Reports::onStartCodeChanged
                                            : field == end      ? &Reports::onEndCodeChanged
                                            : field == suffix   ? &Reports::onSuffixCodeChanged
                                            : field == interval ? &Reports::onIntervalChanged
                                                                : &Reports::onRepeatCountChanged;
        _focusWatches << onFocusLost(input, [this, input, report] {
            if (!_disposing && _reports.*report)
                (_reports.*report)(input->text());
        });
    }
    _prefixCodeCtrl = new FieldValueWatch(_fields[prefix], [this](const QString &text) {
        if (_reports.onPrefixCodeChanged)
            _reports.onPrefixCodeChanged(text);
    });
    return groups;
}

QWidget *SerialNumberLabelSettingsForm::_buildPadZeroGroup()
{
    _padZeroDropdown = new FadeDropdown(
        _padZero,
        {{QStringLiteral("yes"), trKey(QStringLiteral("serial_number_yes")), {}},
         {QStringLiteral("no"), trKey(QStringLiteral("serial_number_no")), {}}},
        [this](const QString &value) {
            // Stored before the report goes out, so that a setElement call made from inside the
            // callback compares against the new choice, and make-sequence uses it at once.
            _padZero = value;
            _padZeroDropdown->setValue(value);
            if (_reports.onPadZeroChanged)
                _reports.onPadZeroChanged(value);
        },
        28);
    return new LabelFormFieldGroup(trKey(QStringLiteral("serial_number_pad_zero")), _padZeroDropdown);
}

QPushButton *SerialNumberLabelSettingsForm::_buildMakeSequenceButton()
{
    _makeSequence = new QPushButton(trKey(QStringLiteral("serial_number_make_sequence")));
    _makeSequence->setFixedHeight(32);
    // Decided once, from the reports given to the constructor.
    _makeSequence->setEnabled(bool(_reports.onMakeSequence));
    _makeSequence->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border-radius: 4px; }"
                                                " QPushButton:disabled { background: #B4B9BF; }")
                                     .arg(brand::css(brand::blue)));
    connect(_makeSequence, &QPushButton::clicked, this, &SerialNumberLabelSettingsForm::_onMakeSequencePressed);
    return _makeSequence;
}

// The flag silences a loss of focus while the watches are being deleted. Deleting them here
// matters because QWidget's destructor deletes the inputs later, when _reports is already gone and
// a callback could no longer use it.
SerialNumberLabelSettingsForm::~SerialNumberLabelSettingsForm()
{
    _disposing = true;
    qDeleteAll(_focusWatches);
    delete _prefixCodeCtrl;
}

void SerialNumberLabelSettingsForm::setElement(ElementMapRef element)
{
    // Compares the identity of the map, not its contents: a map changed in place is not picked up,
    // so changes have to arrive as a new map.
    if (element.get() == _element.get())
        return;
    _element = std::move(element);
    _prefixCodeCtrl->replaceText(_display(prefix));
    for (Field field : {start, end, suffix, interval, repeatCount}) {
        const QString shown = _display(field);
        // Written only on a difference, since QLineEdit::setText moves the cursor to the end and
        // clears the undo history.
        if (_fields[field]->text() != shown)
            _fields[field]->setText(shown);
    }
    const QString padZero = _storedPadZero();
    if (padZero != _padZero) {
        _padZero = padZero;
        _padZeroDropdown->setValue(padZero);
    }
    _rows->setElement(_element);
}

QString SerialNumberLabelSettingsForm::_display(Field field) const
{
    const SequenceField &sequence = sequenceFields[field];
    const QString &fallback = serialNumberDefaults().*sequence.fallback;
    if (field == prefix) {
        // The prefix is shown as stored, an empty one included; a value of another kind shows the default.
        return formOptionalText(*_element, sequence.key).value_or(fallback);
    }
    // An absent key gives the default even for the suffix; a key that is present but empty is
    // decided by emptyShowsFallback below.
    if (!findMapValue(*_element, sequence.key))
        return fallback;
    // Read as the whole-number settings are (a number shows its text), without their empty-means-absent rule.
    const QString shown = guardedLabelStep(QStringLiteral("serial number form"), QStringLiteral("sequence value"),
                                           [&] { return readWholeNumberText(*_element, sequence.key, QString()); })
                              .value_or(fallback)
                              .trimmed();
    // A blank start code trims to empty and shows the default, while a blank suffix stays empty.
    return shown.isEmpty() && sequence.emptyShowsFallback ? fallback : shown;
}

// An empty text counts as missing. Other texts are returned as they stand, though only "yes" turns
// padding on when the sequence is built.
QString SerialNumberLabelSettingsForm::_storedPadZero() const
{
    const QString stored = formOptionalText(*_element, "padZero").value_or(QString());
    return stored.isEmpty() ? serialNumberDefaults().padZero : stored;
}

// Works from the widgets and _padZero instead of _element, so edits that the owner has not stored
// yet are included.
void SerialNumberLabelSettingsForm::_onMakeSequencePressed()
{
    if (!_reports.onMakeSequence)
        return;
    SerialSequenceRequest request;
    request.prefix = _fields[prefix]->text();
    request.start = readWhole(_fields[start]->text());
    request.end = readWhole(_fields[end]->text());
    request.suffix = _fields[suffix]->text();
    request.interval = readWhole(_fields[interval]->text());
    request.repeatCount = readWhole(_fields[repeatCount]->text());
    request.padZero = _padZero == QLatin1String("yes");
    _reports.onMakeSequence(buildSerialNumberSequenceContent(request), request.prefix);
}
