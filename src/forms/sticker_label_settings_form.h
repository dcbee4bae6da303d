#pragma once

#include "forms/label_appearance_row.h"
#include "forms/label_form_values.h"

#include <QWidget>

// The form of one selected sticker (an image element with "isSticker" true): its opacity alone. It never
// changes the map: the opacity goes to the report and the owner hands the stored result back through
// setElement.
class StickerLabelSettingsForm : public QWidget {
    Q_OBJECT
public:
    // onOpacityChanged: the percent typed or stepped, divided by 100 (0 to 1); may be empty.
    StickerLabelSettingsForm(ElementMapRef element, LabelAppearanceRow::OnChanged onOpacityChanged,
                             QWidget *parent = nullptr);

    // A map that is not the one read before shows its opacity, without a report.
    void setElement(ElementMapRef element);

    LabelAppearanceRow *appearanceRow() const { return _appearance; }

private:
    LabelAppearanceRow *_appearance;
};
