#include "editor/label_toolbar_mm_fields.h"

#include "forms/form_inputs.h"
#include "forms/form_number_input.h"
#include "forms/form_number_readers.h"
#include "model/selected_element_style_provider.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace {

constexpr int boxWidth = 102;
constexpr int boxHeight = 26;
constexpr int arrowColumnWidth = 18;
constexpr QRgb arrowOn = 0xFF757575;
constexpr QRgb arrowOff = 0xFFD0D0D0;

QString twoDecimals(double value)
{
    return QString::number(value, 'f', 2);
}

// The value's text size, and the smallest it shrinks to so that a long number still shows whole.
constexpr int valuePixels = 12;
constexpr int smallestValuePixels = 7;
// A line edit keeps this much free at either end of its text.
constexpr int lineEditMargins = 2 * 2;

// The font in which `text` fits `width`: the value's own size, smaller for a long number.
QFont fittingFont(QFont font, const QString &text, int width)
{
    for (int pixels = valuePixels; pixels >= smallestValuePixels; --pixels) {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).horizontalAdvance(text) <= width || pixels == smallestValuePixels)
            break;
    }
    return font;
}

} // namespace

MmSteplineField::MmSteplineField(const QString &captionKey, LabelToolbarMmField field, QWidget *parent)
    : QWidget(parent), _field(field)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *caption = new QLabel(trKey(captionKey), this);
    QFont small = caption->font();
    small.setPixelSize(10);
    caption->setFont(small);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(brand::css(brand::mutedGrey)));
    // Never narrower than its text: where the bar is short of room, its row scrolls instead.
    caption->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    row->addWidget(caption);

    auto *box = new QWidget(this);
    _box = box;
    box->setObjectName(QStringLiteral("mmFieldBox"));
    box->setFixedSize(boxWidth, boxHeight);
    box->setAttribute(Qt::WA_StyledBackground);
    // A press inside the box is the field's: the page under it would give the keyboard back to the window.
    box->setAttribute(Qt::WA_NoMousePropagation);
    _showFocus(false);
    auto *inside = new QHBoxLayout(box);
    inside->setContentsMargins(6, 0, 0, 0);
    inside->setSpacing(2);
    QFont valueFont = font();
    valueFont.setPixelSize(valuePixels);
    _input = new QLineEdit(box);
    _input->setFrame(false);
    _input->setFont(valueFont);
    _input->setStyleSheet(QStringLiteral("background: transparent;"));
    _input->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _input->installEventFilter(this);
    connect(_input, &QLineEdit::textEdited, this, [this] {
        _dirty = true;
        _typingPause.start(FormNumberInput::typingPauseMs, [this] { _sendAtPause(); });
    });
    connect(_input, &QLineEdit::returnPressed, this, [this] { _submitIfParsed(); });
    takeBackOnEscape(
        _input, [this] { return _dirty; }, [this] { _takeBackTyping(); });
    _plain = new QLabel(box);
    _plain->setFont(valueFont);
    inside->addWidget(_input, 1);
    inside->addWidget(_plain, 1);
    auto *unit = new QLabel(QStringLiteral("mm"), box);
    _unit = unit;
    unit->setFont(small);
    unit->setFixedWidth(QFontMetrics(small).horizontalAdvance(unit->text()) + 2);
    unit->setStyleSheet(QStringLiteral("color: #BDBDBD;"));
    unit->setFocusProxy(_input);
    inside->addWidget(unit);

    auto *arrows = new QWidget(box);
    arrows->setFixedSize(arrowColumnWidth + 1, boxHeight);
    arrows->setObjectName(QStringLiteral("mmArrows"));
    arrows->setAttribute(Qt::WA_StyledBackground);
    auto *column = new QVBoxLayout(arrows);
    column->setContentsMargins(1, 0, 0, 0);
    // While stepping is off, the arrows turn light grey.
    const FormStepArrow::Look look{QSize(arrowColumnWidth, boxHeight / 2), QMarginsF(5, 2, 5, 2),
                                   QColor::fromRgba(arrowOn), QColor::fromRgba(arrowOff)};
    _arrows = FormStepArrows::stacked(column, look, arrows, [this](int direction) {
        if (_enabled && _onStep)
            _onStep(direction);
    });
    inside->addWidget(arrows);
    // The value takes what the unit and the arrows leave.
    const int valueWidth = boxWidth - 6 - 2 * inside->spacing() - unit->width() - arrows->width() - 2;
    _input->setFixedWidth(valueWidth);
    _plain->setFixedWidth(valueWidth);
    row->addWidget(box);
    setInputs(0, false, {}, {});
}

QString MmSteplineField::shownText() const
{
    return _enabled ? _input->text() : _plain->text();
}

void MmSteplineField::setInputs(double valueMm, bool enabled, Step onStep, Set onSet, TakeBack onTakeBack)
{
    const bool changed = !_hasValue || !std::isfinite(valueMm) || valueMm != _value;
    _value = valueMm;
    _hasValue = true;
    _enabled = enabled;
    _onStep = std::move(onStep);
    _onSet = std::move(onSet);
    _onTakeBack = std::move(onTakeBack);
    _arrows.setInert(!enabled);
    _input->setVisible(enabled);
    _input->setEnabled(enabled);
    // A click on the "mm" is a click into the value (not on the arrows: a step commits what was typed as the
    // field is left). The unit hands its policy on to the value, which takes Tab too.
    _unit->setFocusPolicy(enabled ? Qt::ClickFocus : Qt::NoFocus);
    _input->setFocusPolicy(enabled ? Qt::StrongFocus : Qt::NoFocus);
    _plain->setVisible(!enabled);
    _plain->setText(twoDecimals(valueMm));
    _plain->setFont(fittingFont(_plain->font(), _plain->text(), _plain->width()));
    // The user's typing stays while the field has the focus.
    if (changed && !(_input->hasFocus() && _dirty))
        _showValue();
}

bool MmSteplineField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _input && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _onFocusChange(event->type() == QEvent::FocusIn);
    return QWidget::eventFilter(watched, event);
}

void MmSteplineField::_showFocus(bool focused)
{
    // The box's border turns the accent blue while its value has the focus.
    _box->setStyleSheet(QStringLiteral("#mmFieldBox { background: white; border: 1px solid %1; border-radius: 4px; }"
                                       "#mmArrows { border-left: 1px solid %2; }")
                            .arg(brand::css(focused ? brand::blue : brand::borderGrey), brand::css(brand::borderGrey)));
}

void MmSteplineField::_onFocusChange(bool focused)
{
    _showFocus(focused);
    if (focused)
        return;
    if (_dirty)
        _submitIfParsed();
    else
        _showValue();
}

void MmSteplineField::_submitIfParsed()
{
    _typingPause.stop();
    const std::optional<double> parsed = readToolbarMillimetres(_input->text());
    const bool sentAtPause = std::exchange(_sentAtPause, false);
    if (parsed && _onSet)
        _onSet(_field, *parsed, false);
    else if (!parsed && sentAtPause && _onTakeBack)
        _onTakeBack();
    // What was stored, which the selection has handed back by now: a value beyond the element's limits shows as
    // the limit it was held to, and a value taken back the one from before.
    _dirty = false;
    _showValue();
}

void MmSteplineField::_takeBackTyping()
{
    _typingPause.stop();
    _dirty = false;
    if (std::exchange(_sentAtPause, false) && _onTakeBack)
        _onTakeBack();
    _showValue();
}

void MmSteplineField::_sendAtPause()
{
    const std::optional<double> parsed = readToolbarMillimetres(_input->text());
    if (_dirty && parsed && _onSet) {
        _sentAtPause = true;
        _onSet(_field, *parsed, true);
    }
}

void MmSteplineField::_showValue()
{
    // A long number shows whole in smaller digits, from its first one.
    const QString text = twoDecimals(_value);
    _input->setFont(fittingFont(_input->font(), text, _input->width() - lineEditMargins));
    _input->setText(text);
    _input->setCursorPosition(0);
}

LabelToolbarMmGrid::LabelToolbarMmGrid(OnMmStep onMmStep, OnMmSetAbsolute onMmSetAbsolute, OnMmTakeBack onMmTakeBack,
                                       QWidget *parent)
    : QWidget(parent), _onMmStep(std::move(onMmStep)), _onMmSetAbsolute(std::move(onMmSetAbsolute)),
      _onMmTakeBack(std::move(onMmTakeBack))
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(6);
    // W and X above, H and Y below.
    const struct {
        const char *captionKey;
        LabelToolbarMmField field;
        int row;
        int column;
    } places[] = {{"dialog_width", LabelToolbarMmField::width, 0, 0},
                  {"label_toolbar_x", LabelToolbarMmField::x, 0, 1},
                  {"dialog_height", LabelToolbarMmField::height, 1, 0},
                  {"label_toolbar_y", LabelToolbarMmField::y, 1, 1}};
    for (const auto &place : places) {
        auto *field = new MmSteplineField(QString::fromLatin1(place.captionKey), place.field, this);
        field->setGraphicsEffect(new QGraphicsOpacityEffect(field));
        grid->addWidget(field, place.row, place.column, Qt::AlignRight);
        _fields.append(field);
    }
    _styleObservation = selectedElementStyleProvider().observe(this, [this] { _follow(); });
    _follow();
}

MmSteplineField *LabelToolbarMmGrid::field(LabelToolbarMmField field) const
{
    for (MmSteplineField *candidate : _fields) {
        if (candidate->field() == field)
            return candidate;
    }
    return nullptr;
}

void LabelToolbarMmGrid::_follow()
{
    const SelectedElementStyle &style = selectedElementStyleProvider().read()->value();
    const bool enabled = style.hasSelection && !style.allLocked;
    for (MmSteplineField *field : std::as_const(_fields)) {
        double value = 0;
        switch (field->field()) {
        case LabelToolbarMmField::width: value = style.widthMm; break;
        case LabelToolbarMmField::height: value = style.heightMm; break;
        case LabelToolbarMmField::x: value = style.xMm; break;
        case LabelToolbarMmField::y: value = style.yMm; break;
        }
        const LabelToolbarMmField quantity = field->field();
        MmSteplineField::Step step;
        MmSteplineField::Set set;
        MmSteplineField::TakeBack takeBack;
        if (enabled) {
            step = [this, quantity](int direction) { _onMmStep(quantity, direction); };
            set = _onMmSetAbsolute;
            takeBack = _onMmTakeBack;
        }
        field->setInputs(value, enabled, std::move(step), std::move(set), std::move(takeBack));
        static_cast<QGraphicsOpacityEffect *>(field->graphicsEffect())->setOpacity(enabled ? 1.0 : 0.5);
    }
}
