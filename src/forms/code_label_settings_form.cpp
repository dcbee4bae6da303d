/*
 * Builds the one settings form behind both barcodes and 2-D codes from a Traits record of
 * captions, choices and the element's type key. The constructor lays out the fields, fills them
 * from the element map and wires the user's edits to the Reports callbacks; the form's own code
 * only reads the map. setElement puts another map behind the same widgets and refills them. The
 * level dropdown exists only when the traits list levels, so _levelDropdown is null for a barcode.
 */
#include "forms/code_label_settings_form.h"

#include "forms/fade_dropdown.h"
#include "forms/field_value_watch.h"
#include "forms/label_form_field_group.h"
#include "model/code_symbology.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

const QString defaultContent = QStringLiteral("123456");
// Both kinds offer "below" among their positions, so one default serves the two, though the 2-D
// list starts with "above".
const QString defaultTextPosition = QStringLiteral("below");
const QString defaultLevel = QStringLiteral("M");

// The type items of one kind's symbologies, in the table's order.
QList<FadeDropdownItem> symbologyItems(ElementKind kind)
{
    // The first entry of an item is the value that is set and reported, the second the label the
    // user reads.
    QList<FadeDropdownItem> items;
    for (const SymbologyTraits &row : labelSymbologiesOf(kind))
        items.append({QLatin1String(row.name), QLatin1String(row.shownName), {}});
    return items;
}

// The values are matched to the members of Traits by position, so a reordering there must be
// repeated here. The empty last list is what leaves out the level dropdown.
CodeLabelSettingsForm::Traits barcodeTraits()
{
    return {trKey(QStringLiteral("barcode_label_content")),
            trKey(QStringLiteral("barcode_label_settings")),
            trKey(QStringLiteral("barcode_label_symbology")),
            trKey(QStringLiteral("barcode_label_text_position")),
            "barcodeType",
            defaultSymbologyName(ElementKind::Barcode),
            symbologyItems(ElementKind::Barcode),
            {{QStringLiteral("below"), trKey(QStringLiteral("barcode_text_position_below")), {}},
             {QStringLiteral("above"), trKey(QStringLiteral("barcode_text_position_above")), {}},
             {QStringLiteral("none"), trKey(QStringLiteral("barcode_text_position_none")), {}}},
            {}};
}

// Filled by position like the barcode's traits, but with four levels, the default M first.
CodeLabelSettingsForm::Traits qrCodeTraits()
{
    return {trKey(QStringLiteral("qr_code_label_content")),
            trKey(QStringLiteral("qr_code_label_settings")),
            trKey(QStringLiteral("qr_code_label_type")),
            trKey(QStringLiteral("qr_code_label_text_position")),
            "qrCodeType",
            defaultSymbologyName(ElementKind::QrCode),
            symbologyItems(ElementKind::QrCode),
            {{QStringLiteral("above"), trKey(QStringLiteral("qr_text_position_above")), {}},
             {QStringLiteral("below"), trKey(QStringLiteral("qr_text_position_below")), {}},
             {QStringLiteral("none"), trKey(QStringLiteral("qr_text_position_none")), {}}},
            {{QStringLiteral("M"), trKey(QStringLiteral("qr_recognition_rate_M")), {}},
             {QStringLiteral("L"), trKey(QStringLiteral("qr_recognition_rate_L")), {}},
             {QStringLiteral("Q"), trKey(QStringLiteral("qr_recognition_rate_Q")), {}},
             {QStringLiteral("H"), trKey(QStringLiteral("qr_recognition_rate_H")), {}}}};
}

// The lambda holds its own copy of the report, so it does not depend on the caller's reference
// staying alive. An unset report is allowed: a pick then calls nothing.
FadeDropdown *choiceDropdown(const QList<FadeDropdownItem> &items, const CodeLabelSettingsForm::TextReport &report)
{
    return new FadeDropdown(
        {}, items,
        [report](const QString &value) {
            if (report)
                report(value);
        },
        28);
}

} // namespace

CodeLabelSettingsForm::CodeLabelSettingsForm(Traits traits, ElementMapRef element, Reports reports, QWidget *parent)
    : QWidget(parent), _traits(std::move(traits)), _element(std::move(element)), _reports(std::move(reports))
{
    QVBoxLayout *column = labelFormScrollingColumn(this);
    column->addWidget(labelFormSectionCaption(_traits.contentCaption));
    _contentField = makeFormContentField(_stored("content", defaultContent), _traits.contentCaption);
    column->addWidget(_contentField);
    _contentCtrl = new FieldValueWatch(_contentField, [this](const QString &text) {
        if (_reports.onContentChanged)
            _reports.onContentChanged(text);
    });
    column->addWidget(labelFormSectionCaption(_traits.settingsCaption));
    _typeDropdown = choiceDropdown(_traits.typeItems, _reports.onTypeChanged);
    column->addWidget(new LabelFormFieldGroup(_traits.typeCaption, _typeDropdown));
    _textPositionDropdown = choiceDropdown(_traits.textPositionItems, _reports.onTextPositionChanged);
    auto *positionGroup = new LabelFormFieldGroup(_traits.textPositionCaption, _textPositionDropdown);
    // With levels, the position and the level share a row in equal halves, by a stretch of 1 each;
    // without them the position group goes straight into the column.
    if (_traits.levelItems.isEmpty()) {
        column->addWidget(positionGroup);
    } else {
        _levelDropdown = choiceDropdown(_traits.levelItems, _reports.onErrorCorrectionLevelChanged);
        auto *halves = new QHBoxLayout;
        halves->setSpacing(10);
        halves->addWidget(positionGroup, 1);
        halves->addWidget(
            new LabelFormFieldGroup(trKey(QStringLiteral("qr_code_label_recognition_rate")), _levelDropdown), 1);
        column->addLayout(halves);
    }
    // Must follow the creation of the dropdowns, since it sets a value on each; only the level
    // dropdown may be null.
    _showStoredChoices();
    _rows = new LabelTextRows(_element, _reports.rows, LabelTextRowsKind::codeCaption, false);
    column->addWidget(_rows);
}

void CodeLabelSettingsForm::setElement(ElementMapRef element)
{
    // The maps are compared by identity, not by content, so passing the same map after changing it
    // in place refreshes nothing.
    if (element.get() == _element.get())
        return;
    // Swapped before the refill, because _stored reads through _element and would otherwise bring
    // back the old element's values.
    _element = std::move(element);
    _contentCtrl->replaceText(_stored("content", defaultContent));
    _showStoredChoices();
    _rows->setElement(_element);
}

QString CodeLabelSettingsForm::_stored(const char *key, const QString &shownWhenAbsent) const
{
    // The element is dereferenced unchecked, so the form needs a non-null map from construction
    // on.
    return formOptionalText(*_element, key).value_or(shownWhenAbsent);
}

void CodeLabelSettingsForm::_showStoredChoices()
{
    _typeDropdown->setValue(_stored(_traits.typeKey, _traits.defaultType));
    _textPositionDropdown->setValue(_stored("textPosition", defaultTextPosition));
    if (_levelDropdown)
        _levelDropdown->setValue(_stored("errorCorrectionLevel", defaultLevel));
}

// The traits are built anew for each form, so its captions are those that trKey gives at that
// moment and do not change afterwards.
BarcodeLabelSettingsForm::BarcodeLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent)
    : CodeLabelSettingsForm(barcodeTraits(), std::move(element), std::move(reports), parent)
{
}

QrCodeLabelSettingsForm::QrCodeLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent)
    : CodeLabelSettingsForm(qrCodeTraits(), std::move(element), std::move(reports), parent)
{
}
