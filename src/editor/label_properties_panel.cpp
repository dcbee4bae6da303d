/*
 * Keeps one property form in step with the label and the selection, and turns what that form
 * reports into changes of the stored label. A new label or selection starts a rebuild pass, which
 * chooses a form and a key and then either hands the present form the new map or builds another.
 * Element forms report through closures holding a rule and the ids fixed at building; the label
 * settings form hands over whole labels. A report's store comes back as a new label, so passes can
 * nest, and two flags fold the nested ones into the pass under way.
 */
#include "editor/label_properties_panel.h"

#include "editor/label_panel_code_rules.h"
#include "editor/label_panel_shape_rules.h"
#include "editor/label_panel_table_rules.h"
#include "editor/label_panel_text_rules.h"
#include "editor/page_step_guard.h"
#include "editor/qb_label_page_state.h"
#include "forms/code_label_settings_form.h"
#include "forms/image_label_settings_form.h"
#include "forms/label_settings_form.h"
#include "forms/serial_number_label_settings_form.h"
#include "forms/shape_label_settings_form.h"
#include "forms/sticker_label_settings_form.h"
#include "forms/table_label_settings_form.h"
#include "forms/text_label_settings_form.h"
#include "forms/time_label_settings_form.h"
#include "model/label_map.h"

#include <QVBoxLayout>

namespace {

constexpr QRgb panelColour = 0xFFFFFFFF;

// Turns the rules into the reports of one form: each report patches the elements of the ids captured when the
// form was built (the shown element's, or every selected shape's), as the label is stored when it comes.
class PanelPatches {
public:
    // The ids are taken by value: the selection they come from goes on changing, while a report
    // must keep reaching the elements its form was built for. State and engine are held as plain
    // pointers, so both have to outlive the forms that carry these reports.
    PanelPatches(QBLabelPageState &state, const TextEngine &engine, ElementIdSet targets)
        : _state(&state), _engine(&engine), _targets(std::move(targets))
    {
    }

    QBLabelPageState &state() const { return *_state; }
    const TextEngine &engine() const { return *_engine; }

    // A report whose values go, after the element, to `rule`; `live` while the change is still being made.
    template <typename Rule>
    auto patch(Rule rule, bool live = false) const
    {
        // What the report needs is copied into it, since the PanelPatches it comes from is a
        // temporary, gone before the first report. The inner lambda only borrows the rule and the
        // values, which holds while the patch call runs. The values follow the element in order,
        // so a report of two doubles needs a rule taking (Json &, double, double).
        return [state = _state, targets = _targets, rule, live](const auto &...values) {
            state->_patchLabelElementsByIds(targets, [&](Json &element) { rule(element, values...); }, live);
        };
    }

    // The shared text rows of a text, time or serial-number form.
    LabelTextRowReports textRows() const
    {
        const TextEngine *engine = _engine;
        // Filled by position, so this order has to follow the report struct: font, spacing,
        // alignment, scale mode, style, direction.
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
    ElementIdSet _targets;
};

TextLabelSettingsForm::Reports textReports(const PanelPatches &patches)
{
    const TextEngine *engine = &patches.engine();
    return {patches.patch([engine](Json &e, const QString &content) { panelTextContent(e, content, *engine); }),
            patches.textRows()};
}

// The three ints reach the rule as year, month and day, the order panelTimeShifts declares; as
// they share one type, a swap would still compile.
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
    // The key is kept as a bare pointer in a closure that outlives this call, so it must be a
    // string literal.
    const auto code = [&](const char *key) {
        return patches.patch([key](Json &e, const QString &text) { panelSerialCode(e, key, text); });
    };
    // The prefix and the six codes after it each report one QString, so the compiler cannot tell
    // when two are swapped: position alone ties a field of the form to its key.
    return {
        patches.patch([engine](Json &e, const QString &prefix) { panelSerialPrefix(e, prefix, *engine); }),
        code("startCode"),
        code("endCode"),
        code("suffixCode"),
        code("interval"),
        code("repeatCount"),
        code("padZero"),
        patches.patch([engine](Json &e, const QString &content, const QString &prefix) {
            // Content and prefix come in one report, so both go into the element in a single
            // patch.
            panelSerialSequence(e, content, prefix, *engine);
        }),
        patches.textRows(),
    };
}

// Serves the barcode form and the QR code form alike.
CodeLabelSettingsForm::Reports codeReports(const PanelPatches &patches)
{
    const TextEngine *engine = &patches.engine();
    // Members are set by name because only font, alignment and style have a rule here; the
    // spacing, scale mode and direction reports keep their defaults.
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

ShapeLabelSettingsForm::Reports shapeReports(const PanelPatches &patches)
{
    // Millimetres at the fit of the label as it is when the number comes.
    const auto withPerMm = [patches](auto rule) {
        // `patches` is copied in because this closure runs after the builder has returned. The
        // scale is read for each number, as it may differ from the one the form was built with.
        // The patch made inside is called at once, which is why it may borrow `rule` and `perMm`.
        return [patches, rule](std::optional<double> typed) {
            const double perMm = labelPixelsPerMillimetre(patches.state()._labelDataSnapshot());
            patches.patch([&](Json &e, std::optional<double> value) { rule(e, value, perMm); })(typed);
        };
    };
    // Rotation takes this way too and is handed the scale as the lengths are; the field tells
    // panelShapeNumber which number was typed.
    const auto number = [&](PanelShapeNumber field) {
        return withPerMm(
            [field](Json &e, std::optional<double> typed, double perMm) { panelShapeNumber(e, field, typed, perMm); });
    };
    const auto choice = [&](const char *key) {
        return patches.patch([key](Json &e, const QString &value) { panelShapeChoice(e, key, value); });
    };
    return {
        number(PanelShapeNumber::rotation),
        choice("lineStyle"),
        number(PanelShapeNumber::strokeWidth),
        number(PanelShapeNumber::cornerRadius),
        withPerMm([](Json &e, std::optional<double> length, double perMm) { panelLineLength(e, length, perMm); }),
        choice("fillMode"),
    };
}

ImageLabelSettingsForm::Reports imageReports(const PanelPatches &patches)
{
    // The second report brings a function instead of values. It runs on the element the patch
    // hands it, so it works from what is stored at that moment and not from the map the form
    // shows.
    return {
        patches.patch([](Json &e, double b, double c, double s) { panelImageBcs(e, b, c, s); }),
        patches.patch([](Json &e, const ImageLabelSettingsForm::Mutator &mutator) { mutator(e); }),
    };
}

LabelAppearanceRow::OnChanged stickerReports(const PanelPatches &patches)
{
    return patches.patch([](Json &e, double opacity) { panelStickerOpacity(e, opacity); });
}

TableLabelSettingsForm::Reports tableReports(const PanelPatches &patches)
{
    using Layout = TableLabelSettingsForm::LayoutChange;
    // One rule serves both paths, so the layout seen while typing and the one stored at the end
    // are worked out alike.
    const auto layoutRule = [](Json &e, const Layout &layout) { panelTableLayout(e, layout); };
    // A size typed with pauses shows at each pause and is one step when the typing ends.
    const auto ended = patches.patch(layoutRule);
    const auto underWay = patches.patch(layoutRule, true);
    QBLabelPageState *state = &patches.state();
    return {
        patches.patch([](Json &e, const LabelFontRow::Change &c) { panelTableFont(e, c); }),
        patches.patch([](Json &e, double line, double letter) { panelTableSpacing(e, line, letter); }),
        patches.patch([](Json &e, int align) { panelTableTextAlign(e, align); }),
        patches.patch([](Json &e, const LabelStyleRow::Change &c) { panelTableStyle(e, c); }),
        [ended, underWay](const Layout &layout) { layout.whileTyping ? underWay(layout) : ended(layout); },
        [state] { state->_takeBackLiveChange(); },
        patches.patch([](Json &e, const QString &text) { panelTableCellText(e, text); }),
        patches.patch([](Json &e) { panelTableMerge(e); }),
        patches.patch([](Json &e) { panelTableSplit(e); }),
    };
}

// The shape form's reports reach every shape selected when it was built, the others the shown element.
template <typename Reports>
Reports reportsFor(const LabelPanelChoice &choice, const ElementIdSet &selected, QBLabelPageState &state,
                   const TextEngine &engine, Reports (*build)(const PanelPatches &))
{
    return build(
        PanelPatches(state, engine, choice.form == LabelPanelForm::shape ? selected : ElementIdSet{choice.id}));
}

// A form with what hands it the maps of later stores.
template <typename Form>
LabelPropertiesPanel::ShownForm shownForm(Form *form)
{
    // The closure holds a bare pointer and may be called only while this form lives: _rebuild
    // tests the QPointer first, and replaces form and closure together.
    return {form, [form](const ElementMapRef &element) { form->setElement(element); }};
}

} // namespace

LabelPropertiesPanel::LabelPropertiesPanel(QBLabelPageState &state, const TextEngine &engine, QWidget *parent)
    : QWidget(parent), _state(state), _engine(engine)
{
    setObjectName(QStringLiteral("labelPropertiesPanel"));
    // Opaque: repainting the panel never reaches the page or the canvas beside it.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // Auto fill paints with the palette's Window role, so the opaque colour has to go there.
    palette.setColor(QPalette::Window, QColor::fromRgba(panelColour));
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // This only listens: no form is built until setLabelData brings the first label, because
    // _rebuild returns without one.
    connect(&_state.selectedIdsNotifier(), &ObservableBase::changed, this, &LabelPropertiesPanel::_rebuild);
}

void LabelPropertiesPanel::setLabelData(std::shared_ptr<const Json> label)
{
    // Stored even while a pass is under way. _rebuild then returns at once, and the running pass
    // picks this label up in its next round.
    _label = std::move(label);
    _rebuild();
}

LabelSettingsForm *LabelPropertiesPanel::labelSettingsForm() const
{
    // Null for an element form and also before the first form exists, since qobject_cast accepts
    // the null an empty QPointer gives.
    return qobject_cast<LabelSettingsForm *>(_form.data());
}

// Brings the form in line with `_label` and the selection. An example of nesting: hiding the old
// form takes the focus from a field, the field reports its text, the store leads to setLabelData,
// and that call merely raises `_rebuildAgain`. The next round finds kind and key unchanged and
// hands the new form the newer map.
void LabelPropertiesPanel::_rebuild()
{
    // A form's report can store a change while the panel is still changing forms: the panel then goes again.
    if (_rebuilding) {
        _rebuildAgain = true;
        return;
    }
    // Tested before `_rebuilding` is set, so that this early return leaves later calls free to
    // run.
    if (!_label)
        return;
    _rebuilding = true;
    do {
        // Cleared before label and selection are read: a change that comes later in the round
        // raises it again and is not lost.
        _rebuildAgain = false;
        LabelPanelChoice choice;
        // Set ahead of the guarded step: if choosing fails, the assignment inside never happens,
        // and `choice` keeps its defaults under the page's own key.
        choice.key = _state.pageId();
        guardedPageStep("properties panel", [&] {
            choice = chooseLabelPanelForm(*_label, _state.selectedIdsNotifier().value(), _state.pageId());
        });
        // Has to come before `_key` is updated below, because _shownElement compares the key of
        // the form on show with the new one.
        const ElementMapRef element = _shownElement(choice);
        if (_form && choice.form == _kind && choice.key == _key) {
            _showNewMap(element);
            // `continue` in a do-while goes to the test at the end, so a change raised by handing
            // over this map still brings another round.
            continue;
        }
        QWidget *previous = _form;
        _kind = choice.form;
        _key = choice.key;
        ShownForm shown = _buildForm(choice, element);
        _form = shown.form;
        _showNewMap = std::move(shown.showNewMap);
        if (previous) {
            // It may be the form whose report brought this change: it goes once that report has returned.
            layout()->removeWidget(previous);
            // `_form` and `_showNewMap` already belong to the new form here, so a report set off
            // by hiding the old one finds the panel consistent.
            previous->hide();
            previous->deleteLater();
        }
        layout()->addWidget(_form);
        _form->show();
    } while (_rebuildAgain);
    _rebuilding = false;
}

ElementMapRef LabelPropertiesPanel::_shownElement(const LabelPanelChoice &choice)
{
    if (!choice.element)
        return {};
    // A reference made from `_label` keeps the whole label alive for as long as a form holds it,
    // although it points at one element inside.
    if (choice.form != LabelPanelForm::shape)
        // The element inside the stored label: the same map while only the selection changes.
        return ElementMapRef(_label, choice.element);
    // `_key` is still the previous key here, so going from one shape to another under the same
    // label makes a fresh copy, while a repeated pass with the same label and key returns the same
    // pointer.
    if (!_shapeCopy || _shapeCopyLabel != _label || _key != choice.key) {
        // The stored label is const and shared, so the stroke width meant for display goes into a
        // copy.
        Json copy = *choice.element;
        copy["strokeWidth"] = choice.smallestStrokeWidth;
        _shapeCopy = std::make_shared<const Json>(std::move(copy));
        // Holding the label, and not just its address, keeps that address from being reused by a
        // later label, which would make an outdated copy look current.
        _shapeCopyLabel = _label;
    }
    return _shapeCopy;
}

LabelPropertiesPanel::ShownForm LabelPropertiesPanel::_buildForm(const LabelPanelChoice &choice,
                                                                  const ElementMapRef &element)
{
    const ElementIdSet &selected = _state.selectedIdsNotifier().value();
    // `build` arrives as a function pointer from which reportsFor deduces the report type, so each
    // case names only its builder.
    const auto reports = [&](auto build) { return reportsFor(choice, selected, _state, _engine, build); };
    switch (choice.form) {
    case LabelPanelForm::text: return shownForm(new TextLabelSettingsForm(element, reports(textReports), this));
    case LabelPanelForm::barcode:
        return shownForm(new BarcodeLabelSettingsForm(element, reports(codeReports), this));
    case LabelPanelForm::qrCode: return shownForm(new QrCodeLabelSettingsForm(element, reports(codeReports), this));
    case LabelPanelForm::time:
        return shownForm(new TimeLabelSettingsForm(element, reports(timeReports), systemClock(), this));
    case LabelPanelForm::serialNumber:
        return shownForm(new SerialNumberLabelSettingsForm(element, reports(serialReports), this));
    case LabelPanelForm::shape:
        return shownForm(new ShapeLabelSettingsForm(element, int(selected.size()), choice.selectedShapeTypes,
                                                    _pixelsPerMillimetre(), reports(shapeReports), this));
    case LabelPanelForm::image:
        return shownForm(
            new ImageLabelSettingsForm(element, choice.id, _state.imageBcsLiveNotifier(), reports(imageReports), this));
    case LabelPanelForm::sticker:
        return shownForm(new StickerLabelSettingsForm(element, reports(stickerReports), this));
    case LabelPanelForm::table:
        return shownForm(new TableLabelSettingsForm(element, _pixelsPerMillimetre(), reports(tableReports), this));
    // Goes on below the switch: this form works on the whole label and needs no element.
    case LabelPanelForm::labelSettings: break;
    }
    QBLabelPageState *state = &_state;
    auto *form = new LabelSettingsForm(
        _label, [state](const Json &label) { state->_commitLabelData(label); },
        [state](const Json &label) { state->_applyLabelDataSyncOnly(label); }, false, LabelFormLayout::singleColumn,
        &_state.canvasStateNotifier(), this);
    // A size being typed or a colour being dragged shows at once and is one undo step when it ends.
    form->onLive = [state](const Json &label) { state->_applyLabelDataLive(label); };
    // Reads `_label` when called, not when built, so the form gets the newest label. The element
    // argument is ignored.
    return {form, [this, form](const ElementMapRef &) { form->setLabelData(_label); }};
}

// The scale for building a form; the shape reports read it again for each number. The constant set
// first stands when the guarded step fails, so the form can still be built.
double LabelPropertiesPanel::_pixelsPerMillimetre() const
{
    double pixels = canvasPixelsPerMillimetre;
    guardedPageStep("properties panel", [&] { pixels = labelPixelsPerMillimetre(_state._labelDataSnapshot()); });
    return pixels;
}
