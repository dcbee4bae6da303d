#pragma once

class QWidget;

// The two "save as" copies of the selected label tab; neither changes the tab's title, file path or cloud link,
// nor records an undo step. Both upload the copy's local pictures first, after which the tab's image elements
// name the uploaded addresses.

// A new ".qbl" file in the label folder, named after the title with the first number in parentheses that no
// entry there has (letter case ignored, so no other label's file is ever replaced), with "_sources" 0. A
// picture that cannot be uploaded keeps its local path, and the toast says so.
void saveSelectedLabelToLocal(QWidget *context);

// A new cloud label titled after the title with the first number in parentheses that none of the first 100
// listed labels has. Logged out (at the list or at the save), it toasts the login message and opens the login
// dialog before anything is uploaded. A failed upload toasts "save_failed" and saves nothing.
void saveSelectedLabelToCloud(QWidget *context);
