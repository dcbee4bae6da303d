#pragma once

#include <QString>

#include <functional>

class QWidget;

// After the service refused a tab's save because its cloud copy changed since the tab's version (saved elsewhere,
// or by a save of this computer the tab never heard of), the user chooses over the window of `context`: save this
// computer's label over the cloud copy (`saveOver`), open the cloud copy in a new tab beside this one, or cancel.
// Whatever the choice, the tab keeps its edits; they are already in its file.
void askAboutCloudConflict(QWidget *context, const QString &tabId, std::function<void()> saveOver);

// After a save found that the tab's cloud label was deleted on the service (the tab and its file no longer link to
// it, and its file is kept on this computer only), the user is told so over the window of `context` and chooses:
// save the label as a new cloud label (`saveAsNew`), or keep it on this computer only.
void askAboutDeletedCloudLabel(QWidget *context, const QString &tabId, std::function<void()> saveAsNew);
