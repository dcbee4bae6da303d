#pragma once

#include "canvas/element_id_set.h"
#include "model/label_json.h"

#include <QString>
#include <QStringList>

// The forms the properties panel can show.
enum class LabelPanelForm { labelSettings, text, barcode, qrCode, time, serialNumber, shape, image, sticker, table };

// What the properties panel shows for a selection: the form, the element it shows (inside the label it was
// chosen from), the id its reports patch by, and the key that decides whether a shown form is built afresh.
struct LabelPanelChoice {
    LabelPanelForm form = LabelPanelForm::labelSettings;
    const Json *element = nullptr;
    // The shown element's id as the canvas knows it (its "id", else its list index); empty for the label's own
    // settings.
    QString id;
    QString key;
    // For the shape form: every selected shape's "shapeType" in selection order, and the smallest stroke width
    // among them, which the form shows for all of them.
    QStringList selectedShapeTypes;
    double smallestStrokeWidth = 2.0;
};

// The choice for the selected ids of a label. Elements are found as the canvas knows them (their "id", else
// their list index). An "id", "type" or "shapeType" that is not text, or a "strokeWidth" that is not a number,
// raises LabelDataTypeError.
LabelPanelChoice chooseLabelPanelForm(const Json &label, const ElementIdSet &selected, const QString &pageId);
