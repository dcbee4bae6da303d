/*
 * These are the building blocks of the element forms: a captioned field, a two-column row, a
 * section caption and a number field that filters what is typed. The layout helpers adopt the
 * widgets handed to them, so a caller creates its fields first and then wraps them. The number
 * field sets up its filter through the options given to its base class and leaves the arrow
 * actions to its owner.
 */
#include "forms/label_form_field_group.h"

#include "forms/form_inputs.h"
#include "platform/brand_palette.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

LabelFormFieldGroup::LabelFormFieldGroup(const QString &label, QWidget *child, QWidget *parent) : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *caption = new QLabel(label, this);
    QFont font = caption->font();
    font.setPixelSize(12);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(brand::css(brand::iconGrey)));
    column->addWidget(caption, 0, Qt::AlignLeft);
    // The group becomes the owner of the field and deletes it along with itself.
    child->setParent(this);
    column->addWidget(child);
}

QWidget *labelFormTwoColumns(QWidget *left, QWidget *right)
{
    // The row starts without a parent, so the caller has to place it in a layout or give it one.
    // Both columns become its children. With equal stretch, a width of 212 leaves 100 for each, if
    // their minimum widths allow it.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(12);
    layout->addWidget(left, 1);
    layout->addWidget(right, 1);
    return row;
}

QLabel *labelFormSectionCaption(const QString &text, QWidget *parent)
{
    auto *caption = new QLabel(text, parent);
    QFont font = caption->font();
    font.setPixelSize(14);
    font.setBold(true);
    caption->setFont(font);
    caption->setStyleSheet(QStringLiteral("color: %1;").arg(brand::css(brand::text)));
    return caption;
}

namespace {

FormNumberInput::Options labelNumberOptions(bool integerOnly, const QString &suffix)
{
    FormNumberInput::Options options;
    options.unit = suffix;
    options.isInt = integerOnly;
    // With whole numbers "12a3" keeps "12". With decimals ".5" keeps nothing, since it starts with
    // the point; the empty text is tested first because front() needs at least one character.
    if (integerOnly)
        options.filter = [](const QString &text) { return keepLeadingInteger(text, false); };
    else
        options.filter = [](const QString &text) {
            // A text that does not begin with a digit keeps nothing.
            return text.isEmpty() || !text.front().isDigit() ? QString() : keepLeadingDecimal(text, false);
        };
    return options;
}

} // namespace

LabelFormNumberInput::LabelFormNumberInput(bool integerOnly, const QString &suffix, QWidget *parent)
    : FormNumberInput(labelNumberOptions(integerOnly, suffix), parent)
{
    // The arrows of this field do nothing until the owner gives them a step.
    onIncrement = [] {};
    onDecrement = [] {};
    // The hints merely steer on-screen keyboards towards numbers; the filter is what keeps other
    // characters out.
    input()->setInputMethodHints(integerOnly ? Qt::ImhDigitsOnly : Qt::ImhFormattedNumbersOnly);
    leaveOnEnter(input());
}
