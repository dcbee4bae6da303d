#pragma once

#include <QString>

// The items of the editor's top bar.
enum class LabelEditBarType { file, newfile, open, save, print, cut, copy, paste, undo, redo, delete_, label_rotate };

// The commands of the element toolbar. The alignment and the image print screen select their case by the
// positions of algin_left .. algin_center_vertical (5 to 10), so the order and the names stay as they are.
enum class LabelWidgetEditType {
    text_blod,
    text_italic,
    text_underline,
    text_strikethrough,
    text_fill,
    algin_left,
    algin_right,
    algin_top,
    algin_bottom,
    algin_center_horizontal,
    algin_center_vertical,
    algin_all_horizontal,
    algin_all_vertical,
    rotate_left_90,
    lock,
};

struct LabelEditBarItem {
    QString title;   // localised
    QString icon;    // asset path
    QString tooltip; // localised
    LabelEditBarType type = LabelEditBarType::file;
    bool enabled = true;
    bool dividerAfter = false; // the bar draws a vertical divider after this item

    bool operator==(const LabelEditBarItem &) const = default;
};
