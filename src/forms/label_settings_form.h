#pragma once

#include "forms/form_number_input.h"
#include "forms/label_settings_values.h"
#include "model/label_canvas_state.h"
#include "model/label_json.h"
#include "platform/observable.h"
#include "platform/timer_scheduler.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class ColorPickerField;
class FadeDropdown;

class QAbstractButton;
class QLayout;
class QLineEdit;
class QPushButton;

enum class LabelFormLayout { singleColumn, twoColumn };

// The label-level settings of one label map: paper, size, columns, offsets, background and corner shape (and
// the name, when asked). It never changes the map it is given: every change hands a new map, the given one
// with the form's values written over it, to `onChanged` (and, while it is still being made, to `onLive`); a
// change of the canvas view re-emits one to `onSyncOnly` 200 ms after its last step.
class LabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    static constexpr int reEmitDelayMs = 200;
    using Report = std::function<void(const Json &)>;

    LabelSettingsForm(std::shared_ptr<const Json> labelData, Report onChanged, Report onSyncOnly, bool showName,
                      LabelFormLayout layout, StateHolder<LabelCanvasState> *canvasView, QWidget *parent = nullptr);
    ~LabelSettingsForm() override;

    // The owner's current map. A different map is read again by every field the user is not typing in.
    void setLabelData(std::shared_ptr<const Json> labelData);

    // When set, the reports of a change still being made (a number being typed, a colour being dragged in the
    // picker) come here, and the report that ends it (leaving the field, the end of the drag) to `onChanged`;
    // without it every report goes to `onChanged`.
    Report onLive;

    FormNumberInput *widthInput() const { return _width; }
    FormNumberInput *heightInput() const { return _height; }
    FormNumberInput *columnsInput() const { return _columns; }
    FormNumberInput *columnSpacingInput() const { return _columnSpacing; }
    FormNumberInput *hOffsetInput() const { return _hOffset; }
    FormNumberInput *vOffsetInput() const { return _vOffset; }
    FadeDropdown *paperDropdown() const { return _paperDropdown; }
    FadeDropdown *sizeDropdown() const { return _sizeDropdown; }
    ColorPickerField *colourField() const { return _colourField; }
    QPushButton *imageButton() const { return _imageButton; }
    QAbstractButton *shapeButton(int shape) const;
    QLineEdit *nameInput() const { return _name; }

private:
    void _readFields(bool skipFocused);
    void _syncOffsetFromCanvas();
    void _onCanvasStateChanged();
    void _emitChange(bool fromCanvasNotifier = false);
    void _emitLiveChange();
    Json _buildReport() const;
    void _rebuild();
    void _pickBackgroundImage();
    LabelCanvasState _view() const;

    QWidget *_buildView(LabelFormLayout layout);
    void _buildNumberInputs();
    void _buildDropdowns();
    QWidget *_buildShapeRow();
    QWidget *_buildBackgroundRow();
    QWidget *_buildContent(LabelFormLayout layout, QWidget *background, QWidget *shapes);
    QLayout *_buildNameRow(QWidget *content);
    FormNumberInput *_buildNumberInput(const FormNumberInput::Options &options, FocusLossRule rule);

    // Shared with the page: a label can hold megabytes of text and pictures.
    std::shared_ptr<const Json> _labelData;
    Report _onChanged;
    Report _onSyncOnly;
    bool _showName;
    StateHolder<LabelCanvasState> *_canvasView;
    QString _paper;
    int _shape = 0;
    QString _bgColor;
    double _bgAlpha = 1;
    std::optional<QString> _bgImagePath;

    QLineEdit *_name = nullptr;
    FormNumberInput *_width = nullptr;
    FormNumberInput *_height = nullptr;
    FormNumberInput *_columns = nullptr;
    FormNumberInput *_columnSpacing = nullptr;
    FormNumberInput *_hOffset = nullptr;
    FormNumberInput *_vOffset = nullptr;
    FadeDropdown *_paperDropdown = nullptr;
    FadeDropdown *_sizeDropdown = nullptr;
    ColorPickerField *_colourField = nullptr;
    QPushButton *_imageButton = nullptr;
    QList<QAbstractButton *> _shapeButtons;
    SingleShotTimer _reEmit{this};
};
