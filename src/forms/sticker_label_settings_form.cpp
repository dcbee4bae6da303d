/*
 * Lays out two captions and the opacity row, and passes each new element straight on to that row;
 * the form keeps no element of its own.
 */
#include "forms/sticker_label_settings_form.h"

#include "forms/label_form_field_group.h"
#include "forms/label_text_rows.h"
#include "platform/translations.h"

#include <QVBoxLayout>

StickerLabelSettingsForm::StickerLabelSettingsForm(ElementMapRef element,
                                                   LabelAppearanceRow::OnChanged onOpacityChanged, QWidget *parent)
    : QWidget(parent)
{
    QVBoxLayout *column = labelFormScrollingColumn(this);
    column->setSpacing(0);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("sticker_settings_title"))));
    column->addSpacing(12);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("text_label_appearance"))));
    column->addSpacing(10);
    // Both arguments are moved into the row, so neither may be used below this line. Adding the
    // row to the column gives it its parent.
    _appearance = new LabelAppearanceRow(std::move(element), std::move(onOpacityChanged));
    column->addWidget(_appearance);
}

void StickerLabelSettingsForm::setElement(ElementMapRef element)
{
    _appearance->setElement(std::move(element));
}
