/*
 * Shows two spacing numbers and reports edits to them. The values come from the style source when
 * there is one, otherwise from the element; the row never writes to either map, so a stored value
 * changes here only when the owner passes new maps to `setMaps`. An arrow step and a focus loss
 * take different paths to the same callback: a step clamps both values, a focus loss only the one
 * of the field being left.
 */
#include "forms/label_spacing_row.h"

#include "forms/form_icons.h"
#include "forms/form_inputs.h"
#include "forms/form_number_readers.h"
#include "forms/label_form_field_group.h"
#include "platform/translations.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr double lineDefault = 2;
constexpr double letterDefault = 0;

double clampSpacing(double value)
{
    return std::clamp(value, 0.0, 100.0);
}

// The constructor creates the inputs without passing a parent, so they get one here. The box
// itself has none yet; the caller hands it straight to a field group.
QWidget *iconAndInput(FormIcon glyph, QWidget *input)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(formIconView(glyph, box));
    input->setParent(box);
    row->addWidget(input, 1);
    return box;
}

} // namespace

// The arrows of the line field are wired once here, while those of the letter field are wired by
// `_applyLetterState`, since they depend on the alignment. That call needs `_letterGroup` and
// `_kerningCtrl` in place, so it comes last.
LabelSpacingRow::LabelSpacingRow(ElementMapRef element, ElementMapRef styleSource, OnChanged onChanged, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _styleSource(std::move(styleSource)),
      _onChanged(std::move(onChanged)), _lineHeightCtrl(new LabelFormNumberInput(true, {})),
      _kerningCtrl(new LabelFormNumberInput(true, {}))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    row->addWidget(new LabelFormFieldGroup(trKey(QStringLiteral("text_label_line_height")),
                                           iconAndInput(FormIcon::LineHeight, _lineHeightCtrl), this),
                   1);
    _letterGroup = new LabelFormFieldGroup(trKey(QStringLiteral("text_label_kerning")),
                                           iconAndInput(FormIcon::Kerning, _kerningCtrl), this);
    row->addWidget(_letterGroup, 1);

    _lineHeightCtrl->setText(shownWholeNumber(formNumber(_source(), "lineSpacing", lineDefault)));
    _kerningCtrl->setText(shownWholeNumber(formNumber(_source(), "letterSpacing", letterDefault)));
    _lineHeightCtrl->onIncrement = [this] { _step(_lineHeightCtrl, lineDefault, +1); };
    _lineHeightCtrl->onDecrement = [this] { _step(_lineHeightCtrl, lineDefault, -1); };
    _focusWatches << onFocusLost(_lineHeightCtrl->input(), [this] { _validate(_lineHeightCtrl); });
    _focusWatches << onFocusLost(_kerningCtrl->input(), [this] { _validate(_kerningCtrl); });
    _applyLetterState();
}

void LabelSpacingRow::setMaps(ElementMapRef element, ElementMapRef styleSource)
{
    // Compares the map objects, not their contents: a map edited in place would go unnoticed, so a
    // change has to arrive as a new map. A new map with equal values gets past this test but
    // leaves the texts alone below.
    if (element.get() == _element.get() && styleSource.get() == _styleSource.get())
        return;
    _element = std::move(element);
    _styleSource = std::move(styleSource);
    const QString line = shownWholeNumber(formNumber(_source(), "lineSpacing", lineDefault));
    const QString letter = shownWholeNumber(formNumber(_source(), "letterSpacing", letterDefault));
    if (line != _lineHeightCtrl->text() || letter != _kerningCtrl->text()) {
        // Both are rewritten, also the one being typed in: the stored values have moved on.
        _lineHeightCtrl->setText(line);
        _kerningCtrl->setText(letter);
    }
    _applyLetterState();
}

void LabelSpacingRow::_applyLetterState()
{
    // Letter spacing is inert only for alignment 3 with scale mode off; turning scale mode on
    // makes the field usable again at the same alignment.
    const bool disabled = formInteger(_source(), "textAlign", 0) == 3 && !formBool(_source(), "scaleMode");
    // A fresh effect on each call doesn't pile up, as `setGraphicsEffect` deletes the one
    // installed before.
    auto *effect = new QGraphicsOpacityEffect(_letterGroup);
    effect->setOpacity(disabled ? 0.5 : 1.0);
    _letterGroup->setGraphicsEffect(effect);
    // Dimming alone would change only the looks. This attribute keeps the mouse from the group and
    // its children, the focus policy keeps Tab and clicks from focusing the field, and the empty
    // handlers below make the arrows do nothing.
    _letterGroup->setAttribute(Qt::WA_TransparentForMouseEvents, disabled);
    _kerningCtrl->input()->setFocusPolicy(disabled ? Qt::NoFocus : Qt::StrongFocus);
    if (disabled) {
        _kerningCtrl->onIncrement = [] {};
        _kerningCtrl->onDecrement = [] {};
    } else {
        _kerningCtrl->onIncrement = [this] { _step(_kerningCtrl, letterDefault, +1); };
        _kerningCtrl->onDecrement = [this] { _step(_kerningCtrl, letterDefault, -1); };
    }
}

// Unreadable text counts as the built-in default, not the stored value: an up step on an empty
// line field gives 3. At 0 or 100 a step outwards leaves the number as it is but still reports.
void LabelSpacingRow::_step(LabelFormNumberInput *input, double fallback, int direction)
{
    const double n = double(parseWholeNumber(input->text()).value_or(std::int64_t(fallback))) + direction;
    input->setText(shownWholeNumber(clampSpacing(n)));
    _onSpacingChanged();
}

// Reads both values back from the texts, so `_step` must set its new text first. Unreadable text
// falls back to the stored value, and both results are clamped: 120 standing in the other field is
// reported as 100.
void LabelSpacingRow::_onSpacingChanged()
{
    const double line = clampSpacing(
        parseDecimalNumber(_lineHeightCtrl->text()).value_or(formNumber(_source(), "lineSpacing", lineDefault)));
    const double letter = clampSpacing(
        parseDecimalNumber(_kerningCtrl->text()).value_or(formNumber(_source(), "letterSpacing", letterDefault)));
    if (_onChanged)
        _onChanged(line, letter);
}

// Settles the field being left: a typed whole number wins, then the stored value cut to a whole
// one, then the default. A typed 150 becomes 100; unreadable text over a stored 2.7 becomes 2.
void LabelSpacingRow::_validate(LabelFormNumberInput *input)
{
    const bool isLine = input == _lineHeightCtrl;
    const char *key = isLine ? "lineSpacing" : "letterSpacing";
    const double fallback = isLine ? lineDefault : letterDefault;
    const auto stored = formOptionalNumber(_source(), key);
    // A NaN would pass through the clamp unchanged, so a stored value that isn't finite is
    // replaced by the default.
    const double cut = stored && std::isfinite(*stored) ? std::trunc(*stored) : fallback;
    const auto typed = parseWholeNumber(input->text());
    const double n = clampSpacing(typed ? double(*typed) : cut);
    const QString text = shownWholeNumber(n);
    // Only the rewriting depends on a difference; the report below goes out either way.
    if (input->text() != text)
        input->setText(text);
    if (!_onChanged)
        return;
    // The other field's value is taken as it stands, not clamped.
    LabelFormNumberInput *other = isLine ? _kerningCtrl : _lineHeightCtrl;
    const char *otherKey = isLine ? "letterSpacing" : "lineSpacing";
    const double otherValue = parseDecimalNumber(other->text())
                                  .value_or(formNumber(_source(), otherKey, isLine ? letterDefault : lineDefault));
    if (isLine)
        _onChanged(n, otherValue);
    else
        _onChanged(otherValue, n);
}

LabelSpacingRow::~LabelSpacingRow()
{
    // The watch handlers capture `this`, so the watches go while the row is still whole, before
    // the QWidget destructor deletes its children.
    qDeleteAll(_focusWatches);
}
