#pragma once

#include "editor/label_panel_choice.h"
#include "forms/label_form_values.h"
#include "model/label_json.h"
#include "model/text_engine.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class LabelSettingsForm;
class QBLabelPageState;

// The column at the right of the editor page that shows one property form: the selected element's, the shape
// form for several shapes, else the label's own settings. Each report of an element form becomes a patch, by
// the id captured when the form was built, of the label as it is stored at that moment; the label settings
// form commits whole labels. A form whose key stays is kept (with its focus and cursor) and handed the new
// map; a new key builds the form afresh, and the one it replaces goes only once its own report has returned.
class LabelPropertiesPanel : public QWidget {
    Q_OBJECT
public:
    LabelPropertiesPanel(QBLabelPageState &state, const TextEngine &engine, QWidget *parent = nullptr);

    // The label the page shows; a new map after every store. The panel also follows the page's selection.
    void setLabelData(std::shared_ptr<const Json> label);

    QWidget *form() const { return _form; }
    LabelPanelForm formKind() const { return _kind; }
    const QString &formKey() const { return _key; }
    // None while an element form is shown.
    LabelSettingsForm *labelSettingsForm() const;

private:
    void _rebuild();
    void _showNewMaps(const ElementMapRef &element);
    ElementMapRef _shownElement(const LabelPanelChoice &choice);
    QWidget *_buildForm(const LabelPanelChoice &choice, const ElementMapRef &element);
    QWidget *_buildLabelSettingsForm();

    QBLabelPageState &_state;
    const TextEngine &_engine;
    std::shared_ptr<const Json> _label;
    QPointer<QWidget> _form;
    LabelPanelForm _kind = LabelPanelForm::labelSettings;
    QString _key;
    bool _rebuilding = false;
    bool _rebuildAgain = false;
    // The shape form shows a copy of its element; kept while the label and the key stay, so that it is the
    // same map to the form.
    ElementMapRef _shapeCopy;
    std::shared_ptr<const Json> _shapeCopyLabel;
};
