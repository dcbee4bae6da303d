#pragma once

#include "forms/label_form_values.h"
#include "model/image_bcs_live_thumb.h"
#include "platform/observable.h"
#include "platform/timer_scheduler.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <optional>

class ImageFilterPresetGrid;
class ImageFilterPresetTile;
class QLabel;
class QPushButton;
class _PivotSlider;

// The form of one selected image element that is no sticker: replace the picture, one of six preset
// filters, and brightness, contrast and saturation on three centre-anchored sliders. It never changes the
// map. While a slider is held the form publishes the three values into the page's live holder under the
// element's id, which the canvas draws that element with; the release commits them once and the holder is
// emptied a frame later, or at once when the form goes away.
class ImageLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    using LiveThumbHolder = StateHolder<std::optional<ImageBcsLiveThumb>>;
    // Changes a copy of the element map in place.
    using Mutator = std::function<void(Json &element)>;
    struct Reports {
        // Once per finished slider interaction, always with all three values (0 to 1, 0.5 neutral), for
        // "imageBrightness", "imageContrast" and "imageSaturation"; may be empty.
        std::function<void(double brightness, double contrast, double saturation)> onBcsCommitted;
        // The replace button and the preset tiles: the owner applies the mutator to a copy of this element and
        // commits it; may be empty (the replace button is then disabled and the tiles do nothing).
        std::function<void(const Mutator &mutator)> onPatch;
    };
    enum Adjustment { brightness, contrast, saturation };

    // `elementId`: the element as the canvas knows it (its "id", else its list index), which the live values
    // name. `liveNotifier` is the page's holder; the form writes it, nobody else does.
    ImageLabelSettingsForm(ElementMapRef element, QString elementId, LiveThumbHolder &liveNotifier, Reports reports,
                           QWidget *parent = nullptr);
    ~ImageLabelSettingsForm() override;

    // A map that is not the one read before: another element's id reads all three values again; the same
    // element keeps the sliders while one is dragged, and afterwards adopts stored values that differ.
    void setElement(ElementMapRef element);

    QPushButton *replaceButton() const { return _replaceButton; }
    ImageFilterPresetTile *presetTile(int index) const;
    _PivotSlider *slider(Adjustment adjustment) const { return _sliders[adjustment]; }
    QLabel *readout(Adjustment adjustment) const { return _readouts[adjustment]; }

private:
    // What a readout shows for a value: (value − 0.5) × 200 rounded half away from zero, within −100 to 100.
    static int _thumb01ToDisplay100(double value);
    double _read01(const char *key) const;
    void _syncLiveFromModel();
    void _showLive();
    void _onSliderChanged(Adjustment adjustment, double value);
    void _pushBcsLive();
    void _onBcsDragStart();
    void _onBcsInteractionEnd();
    void _pickReplacement();
    void _applySimpleFilter(int index);

    ElementMapRef _element;
    QString _elementId;
    QPointer<LiveThumbHolder> _liveNotifier;
    Reports _reports;
    std::array<double, 3> _live{0.5, 0.5, 0.5}; // _liveB, _liveC, _liveS
    bool _bcsDragging = false;
    SingleShotTimer _clearAfterFrame{this};
    QPushButton *_replaceButton;
    ImageFilterPresetGrid *_presets;
    std::array<_PivotSlider *, 3> _sliders{};
    std::array<QLabel *, 3> _readouts{};
};
