/*
 * Edits one image element without touching its map: changes leave through the report callbacks and
 * come back as a new map in setElement. The three adjustments have a faster second path, where
 * each slider move goes into _live and from there to the readouts and the live holder. A release
 * commits _live and then empties the holder with a short delay. Replacing the picture and tapping
 * a preset instead hand the owner a function that alters a copy of the element. _live is what the
 * sliders show, and it may run ahead of the stored values until the commit returns.
 */
#include "forms/image_label_settings_form.h"

#include "elements/label_image_filter_presets.h"
#include "forms/image_filter_preset_grid.h"
#include "forms/label_form_field_group.h"
#include "forms/label_text_rows.h"
#include "forms/pivot_slider.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"
#include "services/file_picker_helper.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

// These arrays, _live, _sliders and _readouts are all indexed by Adjustment, so their order must
// stay that of the enum.
constexpr const char *adjustmentKeys[] = {"imageBrightness", "imageContrast", "imageSaturation"};
constexpr const char *adjustmentCaptions[] = {"label_brightness", "label_contrast", "label_saturation"};
// Set back to 0 both by a new picture and by a preset tap; the sliders neither read nor write
// them.
constexpr const char *offsetKeys[] = {"imageBcsOffsetB", "imageBcsOffsetC", "imageBcsOffsetS"};
// Stored values that differ from the sliders by no more than this are the sliders' own values come back.
constexpr double adoptionTolerance = 1e-6;

QString storedId(const Json &element)
{
    return formOptionalText(element, "id").value_or(QString());
}

QLabel *fixedWidthLabel(const QString &text, int width, Qt::Alignment alignment)
{
    auto *label = new QLabel(text);
    QFont font = label->font();
    font.setPixelSize(12);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(brand::css(brand::iconGrey)));
    // Width 0 leaves the label free, which lets the constructor measure the captions before it
    // fixes a common width.
    if (width > 0)
        label->setFixedWidth(width);
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

ImageLabelSettingsForm::ImageLabelSettingsForm(ElementMapRef element, QString elementId, LiveThumbHolder &liveNotifier,
                                               Reports reports, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _elementId(std::move(elementId)), _liveNotifier(&liveNotifier),
      _reports(std::move(reports))
{
    // Must come before the sliders are made, as each takes its starting value from _live.
    _syncLiveFromModel();
    QVBoxLayout *column = labelFormScrollingColumn(this);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("label_image_edit"))));

    _replaceButton = new QPushButton(trKey(QStringLiteral("label_replace_image")));
    _replaceButton->setObjectName(QStringLiteral("replaceImageButton"));
    _replaceButton->setFixedHeight(30);
    // A click leaves the keyboard focus where it is; Tab reaches it.
    _replaceButton->setFocusPolicy(Qt::TabFocus);
    _replaceButton->setEnabled(bool(_reports.onPatch));
    // The placeholders are filled by number, not by their place in the sheet: %5, the focus
    // border, is the last argument, blue.
    _replaceButton->setStyleSheet(
        QStringLiteral("QPushButton#replaceImageButton { background: white; color: %1; border: 1px solid %2;"
                       " border-radius: 4px; } QPushButton#replaceImageButton:hover { background: #F5F5F5; }"
                       " QPushButton#replaceImageButton:focus { border-color: %5; }"
                       " QPushButton#replaceImageButton:disabled { color: %3; background: %4; }")
            .arg(brand::css(brand::text), brand::css(brand::borderGrey), brand::css(brand::mutedGrey),
                 brand::css(brand::paleGrey), brand::css(brand::blue)));
    connect(_replaceButton, &QPushButton::clicked, this, &ImageLabelSettingsForm::_pickReplacement);
    column->addWidget(_replaceButton);

    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("label_simple_filters"))));
    _presets = new ImageFilterPresetGrid([this](int index) { _applySimpleFilter(index); });
    _presets->setElement(*_element);
    column->addWidget(_presets);

    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("label_complex_filters"))));
    // 56 px, or as wide as the longest caption of the language, so that the three sliders line up.
    std::array<QLabel *, 3> captions{};
    int captionWidth = 56;
    // Two passes are needed: the common width is known only after every caption has been measured.
    for (const Adjustment adjustment : {brightness, contrast, saturation}) {
        captions[adjustment] = fixedWidthLabel(trKey(QLatin1String(adjustmentCaptions[adjustment])), 0, Qt::AlignLeft);
        captionWidth = std::max(captionWidth, captions[adjustment]->sizeHint().width() + 4);
    }
    for (const Adjustment adjustment : {brightness, contrast, saturation}) {
        auto *row = new QHBoxLayout;
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        captions[adjustment]->setFixedWidth(captionWidth);
        row->addWidget(captions[adjustment]);
        _sliders[adjustment] = new _PivotSlider(
            _live[adjustment], [this, adjustment](double value) { _onSliderChanged(adjustment, value); },
            QColor(0xFFD8D8D8), QColor(0xFF1886FF), [this] { _onBcsDragStart(); }, [this] { _onBcsInteractionEnd(); });
        row->addWidget(_sliders[adjustment], 1);
        _readouts[adjustment] = fixedWidthLabel(QString(), 40, Qt::AlignRight);
        row->addWidget(_readouts[adjustment]);
        column->addLayout(row);
    }
    // Writes to all three sliders and readouts, so it can run only after the loop has made them
    // all.
    _showLive();
}

ImageLabelSettingsForm::~ImageLabelSettingsForm()
{
    // The page may already have let its holder go when its children are torn down.
    if (_liveNotifier)
        _liveNotifier->set(std::nullopt);
}

ImageFilterPresetTile *ImageLabelSettingsForm::presetTile(int index) const
{
    return _presets->tile(index);
}

void ImageLabelSettingsForm::setElement(ElementMapRef element)
{
    // Compares the map's identity, not its content; a null map is ignored, so _element can be
    // dereferenced everywhere once the constructor got a valid one.
    if (!element || element.get() == _element.get())
        return;
    // Must be read before _element is replaced. Two maps that both lack an id count as the same
    // element.
    const bool otherElement = storedId(*element) != storedId(*_element);
    _element = std::move(element);
    // The preset tiles follow each new map, even during a drag; only the sliders are held back.
    _presets->setElement(*_element);
    if (otherElement) {
        _syncLiveFromModel();
        _showLive();
        return;
    }
    // A map arriving in mid-drag still carries older adjustments, and adopting them would pull the
    // slider from under the pointer.
    if (_bcsDragging)
        return;
    const std::array<double, 3> stored{_read01(adjustmentKeys[0]), _read01(adjustmentKeys[1]),
                                       _read01(adjustmentKeys[2])};
    // A commit coming back matches _live and changes nothing. A change from elsewhere, say stored
    // 0.5 against a slider at 0.6, takes over all three values even if only one differs.
    for (int i = 0; i < 3; ++i) {
        if (std::abs(stored[i] - _live[i]) > adoptionTolerance) {
            _live = stored;
            _showLive();
            return;
        }
    }
}

int ImageLabelSettingsForm::_thumb01ToDisplay100(double value)
{
    // Neutral 0.5 shows 0, 0.75 shows 50 and 0 shows -100; 0.253 gives -49.4 and shows -49.
    return int(std::clamp(std::round((value - 0.5) * 200), -100.0, 100.0));
}

double ImageLabelSettingsForm::_read01(const char *key) const
{
    // A missing value reads as neutral and one out of range as the nearest end: a stored 1.4
    // becomes 1.0 and so does not differ from a slider at its end.
    return std::clamp(formNumber(*_element, key, 0.5), 0.0, 1.0);
}

void ImageLabelSettingsForm::_syncLiveFromModel()
{
    for (int i = 0; i < 3; ++i)
        _live[i] = _read01(adjustmentKeys[i]);
}

void ImageLabelSettingsForm::_showLive()
{
    for (int i = 0; i < 3; ++i) {
        _sliders[i]->setValue(_live[i]);
        _readouts[i]->setText(QString::number(_thumb01ToDisplay100(_live[i])));
    }
}

void ImageLabelSettingsForm::_onSliderChanged(Adjustment adjustment, double value)
{
    // _live has to change first, because both calls below read it; the holder gets all three
    // values, not just the moved one.
    _live[adjustment] = value;
    _showLive();
    _pushBcsLive();
}

void ImageLabelSettingsForm::_pushBcsLive()
{
    // A live value is matched to its element by id, so without an id there is nothing to publish.
    if (_elementId.isEmpty() || !_liveNotifier)
        return;
    // A clear still waiting from the last release would wipe this interaction's value.
    _clearAfterFrame.stop();
    _liveNotifier->set(ImageBcsLiveThumb(_elementId, _live[0], _live[1], _live[2]));
}

void ImageLabelSettingsForm::_onBcsDragStart()
{
    _bcsDragging = true;
}

void ImageLabelSettingsForm::_onBcsInteractionEnd()
{
    // Cleared before the commit, so that a setElement call made from inside the callback is
    // compared with _live instead of being skipped.
    _bcsDragging = false;
    if (_reports.onBcsCommitted)
        _reports.onBcsCommitted(_live[0], _live[1], _live[2]);
    // The commit reaches the canvas with the next frame; until then the live value keeps the picture steady.
    _clearAfterFrame.start(0, [this] {
        if (_liveNotifier)
            _liveNotifier->set(std::nullopt);
    });
}

void ImageLabelSettingsForm::_pickReplacement()
{
    if (!_reports.onPatch)
        return;
    // The form may be destroyed while the user is choosing a file; self is then null, and _reports
    // must not be touched.
    const QPointer<ImageLabelSettingsForm> self(this);
    const std::optional<QString> path = FilePickerHelper::pickImage(trKey(QStringLiteral("dialog_pick_image")));
    if (!self || !path || path->isEmpty())
        return;
    // The mutator owns its copy of the path and holds no pointer to the form, so it may run after
    // the form is gone. The new picture starts neutral: no preset, adjustments at 0.5, offsets at
    // 0.
    _reports.onPatch([path = path->toStdString()](Json &element) {
        element["imagePath"] = path;
        element["imageSimpleFilter"] = "none";
        for (const char *key : adjustmentKeys)
            element[key] = 0.5;
        for (const char *key : offsetKeys)
            element[key] = 0.0;
    });
}

void ImageLabelSettingsForm::_applySimpleFilter(int index)
{
    const QStringList names = LabelImageFilterPresets::names();
    if (!_reports.onPatch || index < 0 || index >= names.size())
        return;
    // Whether the tap switches the preset on or off is decided on the copy being patched: a tap on
    // the stored preset writes "none", any other writes its name. A missing or non-string value
    // counts as off. Brightness, contrast and saturation keep their values, unlike after a
    // replacement.
    _reports.onPatch([tapped = names[index].toStdString()](Json &element) {
        const auto current = element.find("imageSimpleFilter");
        const bool alreadyOn = current != element.end() && current->is_string() && *current == tapped;
        element["imageSimpleFilter"] = alreadyOn ? std::string("none") : tapped;
        for (const char *key : offsetKeys)
            element[key] = 0.0;
    });
}
