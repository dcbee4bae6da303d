#include "editor/label_properties_panel.h"

#include "editor/label_panel_code_rules.h"
#include "editor/label_panel_shape_rules.h"
#include "editor/label_panel_table_rules.h"
#include "editor/label_panel_text_rules.h"
#include "editor/page_step_guard.h"
#include "editor/qb_label_page_state.h"
#include "forms/code_label_settings_form.h"
#include "forms/label_settings_form.h"
#include "forms/serial_number_label_settings_form.h"
#include "forms/text_label_settings_form.h"
#include "forms/time_label_settings_form.h"
#include "model/label_map.h"

#include <QVBoxLayout>

namespace {

constexpr QRgb panelColour = 0xFFFFFFFF;

// Turns the rules into the reports of one form: each report patches the element of the id captured when the
// form was built, as the label is stored when the report comes.
class PanelPatches {
public:
    PanelPatches(QBLabelPageState &state, const TextEngine &engine, QString id)
        : _state(&state), _engine(&engine), _id(std::move(id))
    {
    }

    const TextEngine &engine() const { return *_engine; }

    // A report whose values go, after the element, to `rule`.
    template <typename Rule>
    auto patch(Rule rule) const
    {
        return [state = _state, id = _id, rule](const auto &...values) {
            state->_patchLabelElementById(id, [&](Json &element) { rule(element, values...); });
        };
    }

    // The shared text rows of a text, time or serial-number form.
    LabelTextRowReports textRows() const
    {
        const TextEngine *engine = _engine;
        return {
            patch([engine](Json &e, const LabelFontRow::Change &c) { panelTextFont(e, c, *engine); }),
            patch([engine](Json &e, double line, double letter) { panelTextSpacing(e, line, letter, *engine); }),
            patch([](Json &e, int align) { panelTextAlign(e, align); }),
            patch([](Json &e, bool scale) { panelScaleMode(e, scale); }),
            patch([engine](Json &e, const LabelStyleRow::Change &c) { panelTextStyle(e, c, *engine); }),
            patch([engine](Json &e, bool reversed) { panelTextDirection(e, reversed, *engine); }),
        };
    }

private:
    QBLabelPageState *_state;
    const TextEngine *_engine;
    QString _id;
};

TextLabelSettingsForm::Reports textReports(const PanelPatches &patches)
{
    const TextEngine *engine = &patches.engine();
    return {patches.patch([engine](Json &e, const QString &content) { panelTextContent(e, content, *engine); }),
            patches.textRows()};
}

TimeLabelSettingsForm::Reports timeReports(const PanelPatches &patches)
{
    const TextEngine *engine = &patches.engine();
    return {
        patches.patch([engine](Json &e, const QString &format) { panelTimeDateFormat(e, format, *engine); }),
        patches.patch([engine](Json &e, int y, int m, int d) { panelTimeShifts(e, y, m, d, *engine); }),
        patches.textRows(),
    };
}

SerialNumberLabelSettingsForm::Reports serialReports(const PanelPatches &patches)
{
    const TextEngine *engine = &patches.engine();
    const auto code = [&](const char *key) {
        return patches.patch([key](Json &e, const QString &text) { panelSerialCode(e, key, text); });
    };
    return {
        patches.patch([engine](Json &e, const QString &prefix) { panelSerialPrefix(e, prefix, *engine); }),
        code("startCode"),
        code("endCode"),
        code("suffixCode"),
        code("interval"),
        code("repeatCount"),
        code("padZero"),
        patches.patch([engine](Json &e, const QString &content, const QString &prefix) {
            panelSerialSequence(e, content, prefix, *engine);
        }),
        patches.textRows(),
    };
}

CodeLabelSettingsForm::Reports codeReports(const PanelPatches &patches)
{
    const TextEngine *engine = &patches.engine();
    LabelTextRowReports rows;
    rows.onFontChanged = patches.patch([engine](Json &e, const LabelFontRow::Change &c) { panelCodeFont(e, c, *engine); });
    rows.onTextAlignChanged = patches.patch([engine](Json &e, int align) { panelCodeTextAlign(e, align, *engine); });
    rows.onStyleChanged = patches.patch([](Json &e, const LabelStyleRow::Change &c) { panelCodeStyle(e, c); });
    return {
        patches.patch([engine](Json &e, const QString &content) { panelCodeContent(e, content, *engine); }),
        patches.patch([](Json &e, const QString &type) { panelCodeType(e, type); }),
        patches.patch([](Json &e, const QString &position) { panelCodeTextPosition(e, position); }),
        patches.patch([](Json &e, const QString &level) { panelCodeErrorCorrectionLevel(e, level); }),
        rows,
    };
}

// The element forms this panel builds so far; the others show the label settings.
bool formIsBuilt(LabelPanelForm form)
{
    switch (form) {
    case LabelPanelForm::shape:
    case LabelPanelForm::image:
    case LabelPanelForm::sticker:
    case LabelPanelForm::table: return false;
    default: return true;
    }
}

// A form of an element without an id shows it and reports nothing.
template <typename Reports>
Reports reportsFor(const LabelPanelChoice &choice, QBLabelPageState &state, const TextEngine &engine,
                   Reports (*build)(const PanelPatches &))
{
    return choice.id ? build(PanelPatches(state, engine, *choice.id)) : Reports{};
}

} // namespace

LabelPropertiesPanel::LabelPropertiesPanel(QBLabelPageState &state, const TextEngine &engine, QWidget *parent)
    : QWidget(parent), _state(state), _engine(engine)
{
    setObjectName(QStringLiteral("labelPropertiesPanel"));
    // Opaque: repainting the panel never reaches the page or the canvas beside it.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor::fromRgba(panelColour));
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    connect(&_state.selectedIdsNotifier(), &ObservableBase::changed, this, &LabelPropertiesPanel::_rebuild);
}

void LabelPropertiesPanel::setLabelData(std::shared_ptr<const Json> label)
{
    _label = std::move(label);
    _rebuild();
}

LabelSettingsForm *LabelPropertiesPanel::labelSettingsForm() const
{
    return qobject_cast<LabelSettingsForm *>(_form.data());
}

void LabelPropertiesPanel::_rebuild()
{
    // A form's report can store a change while the panel is still changing forms: the panel then goes again.
    if (_rebuilding) {
        _rebuildAgain = true;
        return;
    }
    if (!_label)
        return;
    _rebuilding = true;
    do {
        _rebuildAgain = false;
        LabelPanelChoice choice;
        choice.key = _state.pageId();
        guardedPageStep("properties panel", [&] {
            choice = chooseLabelPanelForm(*_label, _state.selectedIdsNotifier().value(), _state.pageId());
        });
        if (!formIsBuilt(choice.form)) {
            choice = LabelPanelChoice();
            choice.key = _state.pageId();
        }
        const ElementMapRef element = _shownElement(choice);
        if (_form && choice.form == _kind && choice.key == _key) {
            _showNewMaps(element);
            continue;
        }
        QWidget *previous = _form;
        _kind = choice.form;
        _key = choice.key;
        _form = _buildForm(choice, element);
        if (previous) {
            // It may be the form whose report brought this change: it goes once that report has returned.
            layout()->removeWidget(previous);
            previous->hide();
            previous->deleteLater();
        }
        layout()->addWidget(_form);
        _form->show();
    } while (_rebuildAgain);
    _rebuilding = false;
}

void LabelPropertiesPanel::_showNewMaps(const ElementMapRef &element)
{
    if (auto *settings = labelSettingsForm())
        return settings->setLabelData(*_label);
    if (auto *form = qobject_cast<TextLabelSettingsForm *>(_form.data()))
        return form->setElement(element);
    if (auto *form = qobject_cast<CodeLabelSettingsForm *>(_form.data()))
        return form->setElement(element);
    if (auto *form = qobject_cast<TimeLabelSettingsForm *>(_form.data()))
        return form->setElement(element);
    if (auto *form = qobject_cast<SerialNumberLabelSettingsForm *>(_form.data()))
        return form->setElement(element);
}

ElementMapRef LabelPropertiesPanel::_shownElement(const LabelPanelChoice &choice)
{
    if (!choice.element)
        return {};
    if (choice.form != LabelPanelForm::shape)
        // The element inside the stored label: the same map while only the selection changes.
        return ElementMapRef(_label, choice.element);
    if (!_shapeCopy || _shapeCopyLabel != _label || _key != choice.key) {
        Json copy = *choice.element;
        copy["strokeWidth"] = choice.smallestStrokeWidth;
        _shapeCopy = std::make_shared<const Json>(std::move(copy));
        _shapeCopyLabel = _label;
    }
    return _shapeCopy;
}

QWidget *LabelPropertiesPanel::_buildForm(const LabelPanelChoice &choice, const ElementMapRef &element)
{
    switch (choice.form) {
    case LabelPanelForm::text:
        return new TextLabelSettingsForm(element, reportsFor(choice, _state, _engine, textReports), this);
    case LabelPanelForm::barcode:
        return new BarcodeLabelSettingsForm(element, reportsFor(choice, _state, _engine, codeReports), this);
    case LabelPanelForm::qrCode:
        return new QrCodeLabelSettingsForm(element, reportsFor(choice, _state, _engine, codeReports), this);
    case LabelPanelForm::time:
        return new TimeLabelSettingsForm(element, reportsFor(choice, _state, _engine, timeReports), systemClock(),
                                         this);
    case LabelPanelForm::serialNumber:
        return new SerialNumberLabelSettingsForm(element, reportsFor(choice, _state, _engine, serialReports), this);
    default: break;
    }
    return _buildLabelSettingsForm();
}

QWidget *LabelPropertiesPanel::_buildLabelSettingsForm()
{
    QBLabelPageState *state = &_state;
    return new LabelSettingsForm(
        *_label, [state](const Json &label) { state->_commitLabelData(label); },
        [state](const Json &label) { state->_applyLabelDataSyncOnly(label); }, false, LabelFormLayout::singleColumn,
        &_state.canvasStateNotifier(), this);
}
