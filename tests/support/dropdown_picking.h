#pragma once

#include <QString>

class FadeDropdown;

// Opens the dropdown with a click and clicks the row showing `label`, then lets the event loop deliver what
// the pick queued.
void pickFromDropdown(FadeDropdown *dropdown, const QString &label);
