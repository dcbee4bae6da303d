/*
 * Shows a text element's content above the shared text rows and sends edits of either to the
 * reports. Both parts read the same element, and setElement moves them to a new one together.
 */
#include "forms/text_label_settings_form.h"

#include "forms/field_value_watch.h"
#include "forms/label_form_field_group.h"
#include "platform/translations.h"

#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// An element without readable content shows an empty field.
QString storedContent(const Json &element)
{
    return formOptionalText(element, "content").value_or(QString());
}

} // namespace

TextLabelSettingsForm::TextLabelSettingsForm(ElementMapRef element, Reports reports, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _reports(std::move(reports))
{
    QVBoxLayout *column = labelFormScrollingColumn(this);
    column->addWidget(labelFormSectionCaption(trKey(QStringLiteral("text_label_content"))));
    _contentField = makeFormContentField(storedContent(*_element), trKey(QStringLiteral("text_label_edit_hint")));
    column->addWidget(_contentField);
    _contentCtrl = new FieldValueWatch(_contentField, [this](const QString &text) {
        if (_reports.onContentChanged)
            _reports.onContentChanged(text);
    });
    _rows = new LabelTextRows(_element, _reports.rows, LabelTextRowsKind::textLike, true);
    column->addWidget(_rows);
}

void TextLabelSettingsForm::setElement(ElementMapRef element)
{
    // The same map again changes nothing, so the field is left as the user has it. A new map must
    // not be null, as it is read at once.
    if (element.get() == _element.get())
        return;
    _element = std::move(element);
    // Goes through the watch, not the field, so the replacement is not reported as typing.
    _contentCtrl->replaceText(storedContent(*_element));
    _rows->setElement(_element);
}
