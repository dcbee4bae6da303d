#pragma once

#include "forms/fade_menu.h"

#include <QList>
#include <QString>

// What a chosen entry of the edit bar's file menu does. The entries without a command (share, the settings,
// the recent placeholder, help, exit) close the menu and change nothing.
enum class LabelFileMenuCommand {
    none,
    newLabel,
    open,
    save,
    saveToCloud,
    saveToLocal,
    exportJpg,
    exportPng,
    exportPdf,
    print,
};

// The file menu's tree, built afresh (captions translated) each time the menu opens.
QList<FadeMenuItem> labelFileCascadeMenuItems();
// The command of a chosen value; none for the inert entries and any other value.
LabelFileMenuCommand labelFileMenuCommand(const QString &value);
