/*
 * Drives the file menu with mouse events: it opens the popup layer from the bar's button,
 * optionally unfolds a branch, clicks the entry and waits for the layer to close. Rows are found
 * by their translated text, so the language must not change in between.
 */
#include "support/file_menu.h"

#include "support/pointer.h"

#include "editor/label_edit_bar.h"
#include "forms/fade_cascade_menu.h"
#include "forms/popup_card.h"
#include "forms/popup_layer.h"
#include "platform/translations.h"

#include <QtTest>

namespace {

// Hidden rows are passed over. A null result needs no check before clickRow, which turns it into
// false.
PopupRow *rowNamed(QWidget *root, const QString &text)
{
    for (PopupRow *row : root->findChildren<PopupRow *>()) {
        if (row->text() == text && row->isVisible())
            return row;
    }
    return nullptr;
}

bool clickRow(PopupRow *row)
{
    if (!row)
        return false;
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    return true;
}

} // namespace

bool chooseFileMenuEntry(LabelEditBar &bar, const QString &branchKey, const QString &entryKey)
{
    QWidget *button = bar.fileButton();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    PopupLayer *layer = bar.window()->findChild<PopupLayer *>();
    if (!layer)
        return false;
    if (!branchKey.isEmpty()) {
        PopupRow *branch = rowNamed(layer, trKey(branchKey));
        if (!branch || !hoverOver(branch, branch->rect().center()))
            return false;
        auto *menu = layer->findChild<FadeCascadeMenuShell *>();
        // The branch panel may appear some time after the hover, and the entry is looked up only
        // once it exists.
        if (!menu || !QTest::qWaitFor([menu] { return menu->branchPanel() != nullptr; }))
            return false;
    }
    if (!clickRow(rowNamed(layer, trKey(entryKey))))
        return false;
    // The layer is looked up afresh at each poll because closing may delete it; gone and hidden
    // both count as closed.
    return QTest::qWaitFor([&bar] {
        const PopupLayer *open = bar.window()->findChild<PopupLayer *>();
        return !open || !open->isVisible();
    });
}
