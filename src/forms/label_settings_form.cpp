/*
 * The form shows one label map and reports edited copies of it, without writing into the map it
 * was given. _readFields fills the fields and cached values from the map, _rebuild brings the
 * dependent controls in line with them, and _buildReport lays the current values over a copy of
 * the map. Typing and live colour changes take the live route, finished edits go to the change
 * callback, and canvas movements follow after a delay through the sync callback. The widgets must
 * exist before _readFields or _rebuild runs, since both use them unchecked.
 */
#include "forms/label_settings_form.h"

#include "forms/color_picker_field.h"
#include "forms/fade_dropdown.h"
#include "forms/form_icons.h"
#include "forms/hint_icon.h"
#include "model/label_canvas_state.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/label_size_presets.h"
#include "model/map_readers.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"
#include "services/file_picker_helper.h"

#include <QAbstractButton>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

namespace {

constexpr int dropdownHeight = 28;
const QColor accentBlue(brand::blue);
const QColor lightGrey(0xFFDDDDDD);
const QColor darkGrey(0xFF616161);

// A stored value of the wrong kind is reported and read as the field's default, so the form still opens.
template <typename T, typename Read>
T readOr(Read read, T fallback)
{
    // The read runs inside the guard, which yields nothing when it fails. T is named by the
    // caller, so that the reader's result and the fallback meet in one type.
    return guardedLabelStep(QStringLiteral("LabelSettingsForm"), QStringLiteral("default shown"), read)
        .value_or(fallback);
}

QString labelSizeText(double stored)
{
    // Sizes are shown whole and within 10 to 999: 45.5 gives "46" and 3.2 gives "10". _buildReport
    // compares field texts with this result to find untouched sides, so a change here also changes
    // what it writes back.
    return QString::number(std::clamp<long>(std::lround(stored), 10, 999));
}

QLabel *textLabel(const QString &text, int px, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    QFont font = label->font();
    font.setPixelSize(px);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(brand::css(brand::text)));
    return label;
}

QFrame *divider(QWidget *parent)
{
    auto *line = new QFrame(parent);
    line->setFixedHeight(1);
    line->setStyleSheet(QStringLiteral("background: #EEEEEE;"));
    return line;
}

// A field under its caption, with the caption's hint icon when it has one.
QWidget *captionedField(const QString &caption, const QString &hint, QWidget *field)
{
    // The box starts without a parent and is adopted, field included, once the layout holding it
    // is installed.
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *captionRow = new QHBoxLayout;
    captionRow->setSpacing(4);
    captionRow->addWidget(textLabel(caption, 12, box));
    if (!hint.isEmpty())
        captionRow->addWidget(new HintIcon(hint, box));
    captionRow->addStretch();
    column->addLayout(captionRow);
    column->addWidget(field);
    return box;
}

// Two captioned fields side by side in the two-column layout, one under the other in the single column.
QLayout *fieldPair(LabelFormLayout layout, QWidget *first, QWidget *second)
{
    if (layout == LabelFormLayout::twoColumn) {
        // Equal columns: each as wide as the wider one needs; a narrow form scrolls sideways.
        const int least = std::max(first->minimumSizeHint().width(), second->minimumSizeHint().width());
        // If one needs 120 and the other 150, both get a minimum of 150; otherwise the wider need
        // of one would upset the equal split.
        first->setMinimumWidth(least);
        second->setMinimumWidth(least);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(first, 1);
        row->addWidget(second, 1);
        return row;
    }
    auto *column = new QVBoxLayout;
    column->setSpacing(10);
    column->addWidget(first);
    column->addWidget(second);
    return column;
}

QIcon drawnIcon(FormIcon glyph)
{
    // A new pixmap has undefined contents, so it is cleared to transparent before the glyph is
    // drawn.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintFormIcon(painter, glyph, QRectF(4, 4, 24, 24), QColor(brand::text));
    return QIcon(pixmap);
}

// One corner-shape choice: a 24 × 16 outline with square, slightly rounded or fully rounded ends.
class ShapeButton : public QAbstractButton {
public:
    ShapeButton(int shape, QWidget *parent) : QAbstractButton(parent), _shape(shape)
    {
        setFixedSize(52, 28);
        // A click on a checkable button flips its own mark, so clicking the chosen shape would
        // clear it. The click handler's _rebuild sets the marks again from _shape.
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(QStringLiteral("shape %1").arg(shape));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const double border = isChecked() ? 1.5 : 0.6;
        painter.setPen(QPen(isChecked() ? accentBlue : lightGrey, border));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2), 4, 4);
        const QRectF outline(14, 6, 24, 16);
        // A radius of 8 is half the outline's height of 16, which turns the ends into half
        // circles.
        const double radius = _shape == 0 ? 0 : _shape == 1 ? 2 : 8;
        painter.setPen(QPen(isChecked() ? accentBlue : darkGrey, 1.2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(outline, radius, radius);
        paintFocusFrame(painter, *this, 4);
    }

private:
    int _shape;
};

} // namespace

LabelSettingsForm::LabelSettingsForm(std::shared_ptr<const Json> labelData, Report onChanged, Report onSyncOnly,
                                     bool showName, LabelFormLayout layout, StateHolder<LabelCanvasState> *canvasView,
                                     QWidget *parent)
    : QWidget(parent), _labelData(std::move(labelData)), _onChanged(std::move(onChanged)),
      _onSyncOnly(std::move(onSyncOnly)), _showName(showName), _canvasView(canvasView)
{
    // The order matters: _buildView creates the widgets, _readFields fills them and _rebuild
    // derives the rest from their texts. Passing false fills the size, column and name fields
    // regardless of focus. The canvas is connected last, so its changes find a complete form.
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(_buildView(layout));
    _readFields(false);
    _rebuild();
    if (_canvasView)
        connect(_canvasView, &ObservableBase::changed, this, &LabelSettingsForm::_onCanvasStateChanged);
    // The new-label dialog needs a whole label map before the user touches anything.
    if (_showName)
        programTimers().schedule(0, this, [this] { _emitChange(); });
}

LabelSettingsForm::~LabelSettingsForm() = default;

void LabelSettingsForm::setLabelData(std::shared_ptr<const Json> labelData)
{
    // Besides the same pointer, equal contents are ignored, so a report handed back by the owner
    // does not refill the fields. The cheap pointer test comes first. The new map must not be
    // null.
    if (labelData == _labelData || *labelData == *_labelData)
        return;
    _labelData = std::move(labelData);
    // A field that is being typed in keeps its text, and _rebuild then works from that text, not
    // from the new map.
    _readFields(true);
    _rebuild();
}

QAbstractButton *LabelSettingsForm::shapeButton(int shape) const
{
    // An index outside the list gives a null pointer.
    return _shapeButtons.value(shape);
}

LabelCanvasState LabelSettingsForm::_view() const
{
    // Without a canvas the form works with a default view state.
    return _canvasView ? _canvasView->value() : LabelCanvasState{};
}

void LabelSettingsForm::_readFields(bool skipFocused)
{
    const Json &map = *_labelData;
    const auto fill = [skipFocused](FormNumberInput *input, const QString &text) {
        if (!(skipFocused && input->hasInputFocus()))
            input->setText(text);
    };
    // _name exists only in a form that shows the name, hence the test for null.
    if (_name && !(skipFocused && _name->hasFocus()))
        _name->setText(readOr<QString>([&] { return labelName(map); }, {}));
    fill(_width, labelSizeText(readOr<double>([&] { return labelWidthMm(map); }, 40)));
    fill(_height, labelSizeText(readOr<double>([&] { return labelHeightMm(map); }, 30)));
    // Columns and spacing show what the model reads, so a stored 2.0 shows 2.
    const bool hasColumns = findMapValue(map, "columns");
    fill(_columns, QString::number(hasColumns ? readOr<int>([&] { return labelColumns(map); }, 1) : 1));
    const bool hasSpacing = findMapValue(map, "columnSpacing");
    fill(_columnSpacing,
         QString::number(hasSpacing ? readOr<qint64>([&] { return qint64(labelColumnSpacingMm(map)); }, 1) : 1));
    // These values are cached in members instead of being read back from a widget; _rebuild passes
    // them on to their controls. They are replaced even while a field has the focus.
    _paper = readOr<QString>([&] { return normalizeLabelPaper(map); }, QStringLiteral("gap"));
    _shape = readOr<int>([&] { return labelShape(map); }, 0);
    _bgColor =
        readOr<QString>([&] { return readText(map, "bgColor", QStringLiteral("ffffff")); }, QStringLiteral("ffffff"));
    _bgAlpha = readOr<double>([&] { return labelBackgroundAlpha(map); }, 1.0);
    _bgImagePath = readOr<std::optional<QString>>([&] { return labelBackgroundImagePath(map); }, std::nullopt);
    _syncOffsetFromCanvas();
}

// The offset fields show the stored offset plus the canvas pan: 2 stored and a pan of 1.5 make
// 3.5. A focused field is skipped here in every case, so moving the canvas does not overwrite what
// is being typed.
void LabelSettingsForm::_syncOffsetFromCanvas()
{
    const LabelCanvasState view = _view();
    const auto sync = [](FormNumberInput *input, double stored, double panMm) {
        const QString text = offsetText(stored + panMm);
        if (!input->hasInputFocus() && input->text() != text)
            input->setText(text);
    };
    sync(_hOffset, readOr<double>([&] { return labelHorizontalOffsetMm(*_labelData); }, 0), view.panX_mm);
    sync(_vOffset, readOr<double>([&] { return labelVerticalOffsetMm(*_labelData); }, 0), view.panY_mm);
}

void LabelSettingsForm::_onCanvasStateChanged()
{
    _syncOffsetFromCanvas();
    // The fields follow the canvas at once, but the report waits for the delay. The argument true
    // marks it as coming from the canvas, which _emitChange uses to choose the callback.
    _reEmit.start(reEmitDelayMs, [this] { _emitChange(true); });
}

// Works from the field texts and cached members, not from the map, so it has to run after either
// has changed. It sends no report itself; callers do that afterwards.
void LabelSettingsForm::_rebuild()
{
    _paperDropdown->setValue(_paper);
    _sizeDropdown->setValue(
        sizePresetForSave(canvasDimFromCtrl(_width->text(), 40), canvasDimFromCtrl(_height->text(), 30)));
    // Spacing means something from two columns on: a column text of "1" dims the field and "2"
    // does not. The report carries the spacing in both cases.
    _columnSpacing->setDisabledLook(wholeNumberOfText(_columns->text(), 0, 0, 1000) < 2);
    // The icon announces what a click on the button will do: remove the present image or pick one.
    _imageButton->setIcon(drawnIcon(_bgImagePath ? FormIcon::Close : FormIcon::Plus));
    // Each button's place in the list is its shape value, so at most one is checked; a _shape
    // outside the list leaves them all unchecked.
    for (int i = 0; i < _shapeButtons.size(); ++i)
        _shapeButtons.at(i)->setChecked(i == _shape);
    _colourField->setOwnerValues(_bgColor, _bgAlpha);
}

Json LabelSettingsForm::_buildReport() const
{
    const LabelCanvasState view = _view();
    const int width = canvasDimFromCtrl(_width->text(), 40);
    const int height = canvasDimFromCtrl(_height->text(), 30);
    // Starting from a copy of the whole map preserves keys this form knows nothing about. A map
    // that is not an object is replaced by an empty one.
    Json report = _labelData->is_object() ? *_labelData : Json::object();
    // A side the user did not touch stays as stored (45.5 mm shows 46, and another field's change keeps 45.5); a side
    // the field shows anew is written whole, and the preset follows the sides shown.
    const auto shownAsStored = [&](FormNumberInput *field, const char *key, double (*read)(const Json &)) {
        // The key must be present as well: a map without a width counts as touched, so the width
        // shown is written into it.
        return findMapValue(*_labelData, key)
               && field->text() == labelSizeText(readOr<double>([&] { return read(*_labelData); }, -1));
    };
    const bool widthUntouched = shownAsStored(_width, "width", labelWidthMm);
    const bool heightUntouched = shownAsStored(_height, "height", labelHeightMm);
    if (!widthUntouched)
        report["width"] = double(width);
    if (!heightUntouched)
        report["height"] = double(height);
    report["paper"] = toStdString(_paper);
    // The stored preset stays while both sides are untouched, so changing a colour, for example,
    // does not reclassify the label. One touched side is enough to compute it anew, and a missing
    // preset is filled in.
    if (!(widthUntouched && heightUntouched) || !findMapValue(report, "sizePreset"))
        report["sizePreset"] = toStdString(sizePresetForSave(width, height));
    // The limits repeat those given to the inputs in _buildNumberInputs and have to change
    // together with them.
    report["columns"] = wholeNumberOfText(_columns->text(), 1, 1, 10);
    report["columnSpacing"] = wholeNumberOfText(_columnSpacing->text(), 0, 0, 10);
    // The field text includes the pan, so the pan goes along with it. The same view snapshot is
    // used for the canvas state written next, which keeps the offsets and the pan in one report
    // consistent.
    report["hOffset"] = offsetOfText(_hOffset->text(), 1000, view.panX_mm);
    report["vOffset"] = offsetOfText(_vOffset->text(), 700, view.panY_mm);
    writeLabelCanvasState(report, view);
    report["bgColor"] = toStdString(_bgColor);
    report["bgAlpha"] = _bgAlpha;
    // Without an image an explicit null is written; leaving the key alone would keep the old path
    // from the copied map.
    report["bgImagePath"] = _bgImagePath ? Json(toStdString(*_bgImagePath)) : Json(nullptr);
    report["shape"] = _shape;
    if (_showName)
        report["name"] = toStdString(_name->text());
    // A missing or null element list becomes an empty array, while existing elements pass through
    // unchanged. Testing contains first matters, because operator[] would add the missing key.
    if (!report.contains("elements") || report["elements"].is_null())
        report["elements"] = Json::array();
    return report;
}

void LabelSettingsForm::_emitChange(bool fromCanvasNotifier)
{
    const Json report = _buildReport();
    // A canvas report falls back to the change callback when no sync callback was given. Other
    // reports do not reach the sync callback.
    if (fromCanvasNotifier && _onSyncOnly)
        _onSyncOnly(report);
    else if (_onChanged)
        _onChanged(report);
}

void LabelSettingsForm::_emitLiveChange()
{
    // An owner that sets no onLive receives each live step as an ordinary change.
    if (onLive)
        onLive(_buildReport());
    else
        _emitChange();
}

void LabelSettingsForm::_pickBackgroundImage()
{
    // One button serves both ways: with an image set the click removes it without opening a
    // dialog.
    if (_bgImagePath) {
        _bgImagePath.reset();
    } else {
        const std::optional<QString> picked =
            FilePickerHelper::pickImage(trKey(QStringLiteral("dialog_pick_bg_image")));
        // A cancelled dialog leaves before the rebuild and the report, so nothing counts as
        // changed.
        if (!picked)
            return;
        _bgImagePath = *picked;
    }
    _rebuild();
    _emitChange();
}

FormNumberInput *LabelSettingsForm::_buildNumberInput(const FormNumberInput::Options &options, FocusLossRule rule)
{
    auto *input = new FormNumberInput(options);
    // The rule is captured by value because the function runs long after this call has returned.
    input->focusLossRule = [rule](const QString &text) { return textAfterFocusLoss(rule, text); };
    // Every keystroke is shown at once (the size choice and the spacing's state follow too); the value is
    // one change when the field is committed.
    input->onTyping = [this] {
        // The dependent controls are updated before the report goes out, so a callback finds the
        // form consistent.
        _rebuild();
        _emitLiveChange();
    };
    input->onChanged = [this] {
        _rebuild();
        _emitChange();
    };
    return input;
}

QWidget *LabelSettingsForm::_buildView(LabelFormLayout layout)
{
    // The controls are created before _buildContent, which places them in captioned rows and needs
    // them to exist.
    _buildNumberInputs();
    _buildDropdowns();
    QWidget *background = _buildBackgroundRow();
    QWidget *shapes = _buildShapeRow();
    QWidget *content = _buildContent(layout, background, shapes);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // Its controls are the stops of Tab (it scrolls to the one with the keyboard); it shows no focus itself.
    scroll->setFocusPolicy(Qt::NoFocus);
    // The content is stretched to the viewport; without this it would keep its own size inside the
    // scroll area.
    scroll->setWidgetResizable(true);
    // A single column has to fit the given width. Two columns may demand more through the equal
    // minimum widths set in fieldPair, so they can scroll sideways.
    scroll->setHorizontalScrollBarPolicy(layout == LabelFormLayout::singleColumn ? Qt::ScrollBarAlwaysOff
                                                                                 : Qt::ScrollBarAsNeeded);
    scroll->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
    scroll->setWidget(content);
    return scroll;
}

void LabelSettingsForm::_buildNumberInputs()
{
    // Ranges are stated here for the inputs and again where texts are turned into values: 10 to
    // 999 matches labelSizeText, and the other four match the limits in _buildReport.
    _width = _buildNumberInput({10, 999, QStringLiteral("mm"), true, false, 0}, FocusLossRule::LabelSize);
    _height = _buildNumberInput({10, 999, QStringLiteral("mm"), true, false, 0}, FocusLossRule::LabelSize);
    _columns = _buildNumberInput({1, 10, {}, true, false, 0}, FocusLossRule::Columns);
    _columnSpacing = _buildNumberInput({0, 10, {}, true, false, 0}, FocusLossRule::ColumnSpacing);
    _hOffset = _buildNumberInput({-1000, 1000, QStringLiteral("mm"), false, true, 2}, FocusLossRule::HorizontalOffset);
    _vOffset = _buildNumberInput({-700, 700, QStringLiteral("mm"), false, true, 2}, FocusLossRule::VerticalOffset);
}

void LabelSettingsForm::_buildDropdowns()
{
    // Both dropdowns start with an empty value; the _rebuild in the constructor selects the real
    // one.
    _paperDropdown = new FadeDropdown(
        {},
        {{QStringLiteral("gap"), trKey(QStringLiteral("dialog_paper_gap")), {}},
         {QStringLiteral("black"), trKey(QStringLiteral("dialog_paper_black")), {}}},
        [this](const QString &paper) {
            _paper = paper;
            _rebuild();
            _emitChange();
        },
        dropdownHeight);
    _sizeDropdown = new FadeDropdown(
        {}, FadeDropdownItem::fromStrings(labelSizePresets()),
        [this](const QString &preset) {
            // A preset of 60 by 40 puts "60" and "40" into the fields before _rebuild and
            // _emitChange read them, so this report holds the new pair. A text that yields no size
            // leaves both fields as they are, yet still reports.
            if (const std::optional<std::pair<int, int>> size = sizeOfPresetText(preset)) {
                _width->setText(QString::number(size->first));
                _height->setText(QString::number(size->second));
            }
            _rebuild();
            _emitChange();
        },
        dropdownHeight);
}

QWidget *LabelSettingsForm::_buildShapeRow()
{
    auto *shapes = new QWidget;
    auto *shapeRow = new QHBoxLayout(shapes);
    shapeRow->setContentsMargins(0, 0, 0, 0);
    shapeRow->setSpacing(6);
    // The loop value is both the stored shape and the index in _shapeButtons, which shapeButton
    // and _rebuild rely on; the buttons must be appended in this order.
    for (int shape = 0; shape < 3; ++shape) {
        auto *button = new ShapeButton(shape, shapes);
        // Tapping the chosen shape still reports.
        connect(button, &QAbstractButton::clicked, this, [this, shape] {
            _shape = shape;
            _rebuild();
            _emitChange();
        });
        shapeRow->addWidget(button);
        _shapeButtons.append(button);
    }
    shapeRow->addStretch();
    return shapes;
}

QWidget *LabelSettingsForm::_buildBackgroundRow()
{
    // This runs before the map has been read, so the colour given here is provisional, with white
    // in place of an empty one. _rebuild later passes on the stored colour and opacity.
    _colourField = new ColorPickerField(_bgColor.isEmpty() ? QStringLiteral("ffffff") : _bgColor, _bgAlpha,
                                        [this](const ColourReport &colour) {
                                            // The members are set before reporting because
                                            // _buildReport takes the colour from them, not from
                                            // the field.
                                            _bgColor = colour.hex;
                                            _bgAlpha = colour.alpha;
                                            if (colour.live)
                                                _emitLiveChange();
                                            else
                                                _emitChange();
                                        });
    _imageButton = new QPushButton;
    // The style sheet below selects the button by this name.
    _imageButton->setObjectName(QStringLiteral("bgImageButton"));
    _imageButton->setFixedSize(85, 28);
    _imageButton->setIconSize(QSize(16, 16));
    // A click leaves the keyboard focus where it is; Tab reaches it.
    _imageButton->setFocusPolicy(Qt::TabFocus);
    _imageButton->setStyleSheet(
        QStringLiteral("QPushButton#bgImageButton { background: white; border: 1px solid %1;"
                       " border-radius: 4px; } QPushButton#bgImageButton:hover { background: #F5F5F5; }"
                       " QPushButton#bgImageButton:focus { border-color: %2; }")
            .arg(brand::css(brand::borderGrey), brand::css(brand::blue)));
    connect(_imageButton, &QPushButton::clicked, this, &LabelSettingsForm::_pickBackgroundImage);

    auto *background = new QWidget;
    auto *backgroundRow = new QHBoxLayout(background);
    backgroundRow->setContentsMargins(0, 0, 0, 0);
    backgroundRow->setSpacing(8);
    backgroundRow->addWidget(_colourField);
    backgroundRow->addWidget(_imageButton);
    backgroundRow->addStretch();
    return background;
}

QWidget *LabelSettingsForm::_buildContent(LabelFormLayout layout, QWidget *background, QWidget *shapes)
{
    auto *content = new QWidget;
    // The name limits the white background to this widget; a plain background rule would also
    // reach the controls inside it.
    content->setObjectName(QStringLiteral("labelSettingsContent"));
    content->setStyleSheet(QStringLiteral("QWidget#labelSettingsContent { background: white; }"));
    auto *column = new QVBoxLayout(content);
    if (layout == LabelFormLayout::singleColumn)
        column->setContentsMargins(16, 16, 24, 16);
    else
        column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    // Without the name row _name is not created, which is why its other uses depend on it or on
    // _showName.
    if (_showName) {
        column->addLayout(_buildNameRow(content));
        column->addWidget(divider(content));
    }
    const auto pair = [layout](QWidget *first, QWidget *second) { return fieldPair(layout, first, second); };
    column->addWidget(textLabel(trKey(QStringLiteral("dialog_label_settings")), 14, content));
    column->addLayout(pair(captionedField(trKey(QStringLiteral("dialog_label_paper")),
                                          trKey(QStringLiteral("dialog_hint_paper")), _paperDropdown),
                           captionedField(trKey(QStringLiteral("dialog_size_preset")), {}, _sizeDropdown)));
    column->addLayout(pair(
        captionedField(trKey(QStringLiteral("dialog_width")), trKey(QStringLiteral("dialog_hint_width")), _width),
        captionedField(trKey(QStringLiteral("dialog_height")), trKey(QStringLiteral("dialog_hint_height")), _height)));
    column->addWidget(divider(content));
    column->addWidget(textLabel(trKey(QStringLiteral("dialog_more_settings")), 14, content));
    column->addLayout(pair(
        captionedField(trKey(QStringLiteral("dialog_columns")), trKey(QStringLiteral("dialog_hint_columns")), _columns),
        captionedField(trKey(QStringLiteral("dialog_column_spacing")),
                       trKey(QStringLiteral("dialog_hint_column_spacing")), _columnSpacing)));
    column->addLayout(pair(captionedField(trKey(QStringLiteral("dialog_h_offset")),
                                          trKey(QStringLiteral("dialog_hint_h_offset")), _hOffset),
                           captionedField(trKey(QStringLiteral("dialog_v_offset")),
                                          trKey(QStringLiteral("dialog_hint_v_offset")), _vOffset)));
    column->addLayout(pair(captionedField(trKey(QStringLiteral("dialog_label_bg")), {}, background),
                           captionedField(trKey(QStringLiteral("dialog_label_shape")), {}, shapes)));
    // The stretch takes up spare height at the bottom, so the rows stay together at the top.
    column->addStretch();
    return content;
}

QLayout *LabelSettingsForm::_buildNameRow(QWidget *content)
{
    _name = new QLineEdit;
    _name->setFixedHeight(28);
    _name->setPlaceholderText(trKey(QStringLiteral("dialog_hint_fill_optional")));
    // textEdited fires for the user's typing but not for setText, so filling the field from a map
    // sends no report. Unlike the number fields, each keystroke here is a full change and does not
    // take the live route.
    connect(_name, &QLineEdit::textEdited, this, [this] { _emitChange(); });
    // The layout is returned without a parent; adding it to the content's column gives it one and
    // makes the line edit a child of the content.
    auto *nameRow = new QHBoxLayout;
    nameRow->setSpacing(12);
    nameRow->addWidget(textLabel(trKey(QStringLiteral("dialog_label_name")), 12, content));
    nameRow->addWidget(_name, 1);
    return nameRow;
}
