/*
 * Builds the tree of the file menu and turns the value of a chosen entry back into a command. One
 * table holds the value, caption key and command of each entry, and both directions look values up
 * in it. A new menu entry therefore needs a row in the table as well as a place in the tree.
 */
#include "editor/label_file_menu.h"

#include "platform/translations.h"

namespace {

struct FileMenuEntry {
    const char *value;
    const char *captionKey;
    LabelFileMenuCommand command;
};

// One row per value: the tree below names its entries, this table says what each does.
constexpr FileMenuEntry entries[] = {
    {"new", "label_new", LabelFileMenuCommand::newLabel},
    {"open", "label_open", LabelFileMenuCommand::open},
    {"save", "label_save", LabelFileMenuCommand::save},
    {"_save_as", "label_save_as", LabelFileMenuCommand::none},
    {"save_cloud", "label_save_to_cloud", LabelFileMenuCommand::saveToCloud},
    {"save_local", "label_save_to_local", LabelFileMenuCommand::saveToLocal},
    {"save_jpg", "label_save_as_jpg", LabelFileMenuCommand::exportJpg},
    {"save_png", "label_save_as_png", LabelFileMenuCommand::exportPng},
    {"save_pdf", "label_save_as_pdf_menu", LabelFileMenuCommand::exportPdf},
    {"_recent", "label_menu_recent_open", LabelFileMenuCommand::none},
    {"recent_placeholder", "label_menu_placeholder", LabelFileMenuCommand::none},
    {"print", "label_print", LabelFileMenuCommand::print},
    {"share", "label_share", LabelFileMenuCommand::none},
    {"label_settings", "label_setting", LabelFileMenuCommand::none},
    {"software_settings", "software_settings", LabelFileMenuCommand::none},
    {"_help", "menu_help", LabelFileMenuCommand::none},
    {"help_manual", "desktop_help_manual", LabelFileMenuCommand::none},
    {"help_about", "about", LabelFileMenuCommand::none},
    {"exit", "menu_exit", LabelFileMenuCommand::none},
};

// Compares the whole value, with case, and answers null when no row has it.
const FileMenuEntry *entryOf(const QString &value)
{
    for (const FileMenuEntry &entry : entries) {
        if (value == QLatin1String(entry.value))
            return &entry;
    }
    return nullptr;
}

// The value must have a row in the table, because the caption key is read straight from the row
// found.
FadeMenuItem item(const char *value, QList<FadeMenuItem> children = {}, bool destructive = false)
{
    return {.value = QString::fromLatin1(value),
            .label = trKey(QString::fromLatin1(entryOf(QString::fromLatin1(value))->captionKey)),
            .destructive = destructive,
            .children = std::move(children)};
}

} // namespace

QList<FadeMenuItem> labelFileCascadeMenuItems()
{
    // The empty child list of "exit" is there to reach the argument after it, which marks the
    // entry destructive.
    return {
        item("new"),
        item("open"),
        item("save"),
        item("_save_as",
             {item("save_cloud"), item("save_local"), item("save_jpg"), item("save_png"), item("save_pdf")}),
        item("_recent", {item("recent_placeholder")}),
        item("print"),
        item("share"),
        item("label_settings"),
        item("software_settings"),
        item("_help", {item("help_manual"), item("help_about")}),
        item("exit", {}, true),
    };
}

LabelFileMenuCommand labelFileMenuCommand(const QString &value)
{
    // "save_png" gives exportPng, while "_help", which has a row, and "foo", which has none, both
    // give none; the caller cannot tell an inert entry from an unknown value.
    const FileMenuEntry *entry = entryOf(value);
    return entry ? entry->command : LabelFileMenuCommand::none;
}
