/*
 * Shows the text style flags as toggle buttons and keeps them in `_styleSelected`, which the
 * buttons only mirror. New maps overwrite that state; a click flips it, redraws all buttons,
 * reports to the owner and then updates the shared style provider. The maps themselves are never
 * written here.
 */
#include "forms/label_style_row.h"

#include "forms/label_toggle_button.h"
#include "model/selected_element_style_provider.h"
#include "platform/translations.h"

#include <QHBoxLayout>

namespace {

struct StyleButton {
    FormIcon icon;
    const char *tooltipKey;
};

// The order must match the `Flag` enum, because the index serves as button position, as flag and
// as index into `_styleSelected`. Invert has to stay last: without it the constructor simply stops
// after four entries.
constexpr StyleButton styleButtons[] = {{FormIcon::Bold, "form_style_bold"},
                                        {FormIcon::Italic, "form_style_italic"},
                                        {FormIcon::Underline, "form_style_underline"},
                                        {FormIcon::Strikethrough, "form_style_strikethrough"},
                                        {FormIcon::Invert, "form_style_invert"}};

} // namespace

LabelStyleRow::LabelStyleRow(ElementMapRef element, ElementMapRef styleSource, OnChanged onChanged, bool showInvert,
                             QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _styleSource(std::move(styleSource)),
      _onChanged(std::move(onChanged))
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    const int count = showInvert ? 5 : 4;
    for (int flag = 0; flag < count; ++flag) {
        auto *button =
            new LabelToggleButton(styleButtons[flag].icon, trKey(QLatin1String(styleButtons[flag].tooltipKey)), this);
        // `flag` is captured by value, so each button keeps its own index after the loop has moved
        // on.
        connect(button, &QAbstractButton::clicked, this, [this, flag] { _handleStyleChange(flag); });
        _buttons.append(button);
    }
    addEqualShares(row, QList<QWidget *>(_buttons.begin(), _buttons.end()));
    // Needs the buttons to exist, since it ends by setting their selected state.
    _syncStyleSelectedFromData();
}

void LabelStyleRow::setMaps(ElementMapRef element, ElementMapRef styleSource)
{
    if (element.get() == _element.get() && styleSource.get() == _styleSource.get())
        return;
    _element = std::move(element);
    _styleSource = std::move(styleSource);
    _syncStyleSelectedFromData();
}

void LabelStyleRow::_syncStyleSelectedFromData()
{
    const Json &source = _styleSource ? *_styleSource : *_element;
    const std::int64_t decoration = formInteger(source, "fontDecoration", 0);
    // Underline and strikethrough come from one number, so at most one of them is set; a value
    // such as 3 sets neither. Invert is read even when it has no button, so reports carry the
    // stored value rather than false.
    _styleSelected = {formBool(source, "fontWeight"), formBool(source, "fontStyle"), decoration == 1, decoration == 2,
                      formBool(source, "invert")};
    _showFlags();
}

void LabelStyleRow::_showFlags()
{
    // Runs over the buttons, not the five flags, as the invert button may be absent.
    for (int flag = 0; flag < _buttons.size(); ++flag)
        _buttons[flag]->setSelected(_styleSelected[flag]);
}

void LabelStyleRow::_handleStyleChange(int flag)
{
    _styleSelected[flag] = !_styleSelected[flag];
    // Only switching one on clears the other; switching underline off leaves strikethrough off
    // too, and the decoration is reported as 0.
    if (flag == underline && _styleSelected[underline])
        _styleSelected[strikethrough] = false;
    if (flag == strikethrough && _styleSelected[strikethrough])
        _styleSelected[underline] = false;
    _showFlags();
    if (_onChanged)
        _onChanged({_styleSelected[bold], _styleSelected[italic],
                    _styleSelected[underline]       ? 1
                    : _styleSelected[strikethrough] ? 2
                                                    : 0,
                    _styleSelected[invert]});
    // The provider takes underline and strikethrough as separate flags instead of the combined
    // number, and is updated even without a callback. The flags are read after the report, so if
    // the callback calls `setMaps` with another map, the values from that map are the ones passed
    // on.
    selectedElementStyleProvider().read()->updateStyle({_styleSelected[bold], _styleSelected[italic],
                                                        _styleSelected[underline], _styleSelected[strikethrough],
                                                        _styleSelected[invert]});
}
