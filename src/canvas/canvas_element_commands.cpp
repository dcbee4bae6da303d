/*
 * Carries out element commands on the document's label and the content host's selection.
 * Duplicating edits the element list in place, sets the selection and then reports the change,
 * while removal goes through the clipboard commands, and selecting or clearing leaves the label
 * alone. A label without an element list gives duplicating and selecting nothing to work on; an
 * `elements` value that is not a list raises LabelDataTypeError.
 */
#include "canvas/canvas_element_commands.h"

#include "canvas/canvas_element_geometry.h"
#include "model/element_map.h"
#include "model/map_readers.h"
#include "model/selected_element_style_provider.h"

#include <string>

namespace {

constexpr double duplicateOffset = 10;

Json *elementList(Json &label)
{
    // The contains test comes first because the non-const operator[] would add a missing key to
    // the label.
    Json *elements = label.is_object() && label.contains("elements") ? &label["elements"] : nullptr;
    if (elements && !elements->is_array())
        throw LabelDataTypeError("elements", "a list");
    return elements;
}

} // namespace

CanvasElementCommands::CanvasElementCommands(CanvasLabelDocument &document, CanvasContentHost &content,
                                             LabelClipboardCommands &clipboardCommands, QObject *parent)
    : QObject(parent), _document(document), _content(content), _clipboardCommands(clipboardCommands)
{
}

void CanvasElementCommands::duplicateElement(const QString &id)
{
    Json *elements = elementList(_document.label());
    if (!elements)
        return;
    const qsizetype index = labelElementIndexByCanvasId(*elements, id);
    if (index < 0 || !_clipboardCommands.acceptsElements(1))
        return;
    const Json &source = (*elements)[std::size_t(index)];
    // The copy and its id are taken before the insert, which may move the list's storage and leave
    // `source` dangling.
    Json copy = labelElementCopyWithNewId(source, duplicateOffset);
    const QString copyId = toQString(copy["id"].get<std::string>());

    _clipboardCommands.copyToClipboards(_clipboardCommands.snapshotElementsForIds({id}));

    // Index + 1 puts the copy later in drawing order: a source at 2 gets its copy at 3.
    elements->insert(elements->begin() + index + 1, std::move(copy));
    _content.setSelection({copyId});
    _document.changed();
}

void CanvasElementCommands::deleteSelection()
{
    if (!_content.selection().isEmpty())
        removeElementsByIds(_content.selection());
}

void CanvasElementCommands::selectAll()
{
    ElementIdSet all;
    if (const Json *elements = elementList(_document.label())) {
        for (std::size_t i = 0; i < elements->size(); ++i) {
            const Json &element = (*elements)[i];
            if (element.is_object() && labelElementIsShown(element))
                all.insert(labelElementId(element, qsizetype(i)));
        }
    }
    _content.setSelection(all);
}

bool CanvasElementCommands::tryClearSelection()
{
    if (!_content.boxSelectBand() && _content.selection().isEmpty())
        return false;
    _content.setBoxSelectEnd({});
    return true;
}
