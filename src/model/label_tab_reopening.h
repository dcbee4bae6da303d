#pragma once

#include "model/label_json.h"

#include <QString>

#include <functional>
#include <optional>

// Opening a label file that an open tab of its cloud label takes replaces what that tab shows. A tab whose label
// changed since it was opened or saved is replaced only as the user answers. (A label opened from the cloud never
// replaces a tab: HomePageViewModel::addPageOrSelectByCloudId.)

// What the user chose for such a tab: let its changes go and show the label opened, keep the tab (its changes were
// saved), or leave everything as it was.
enum class ReopenChoice { replace, keepTab, cancel };
using AskBeforeReopening = std::function<void(const QString &tabId, std::function<void(ReopenChoice)> answer)>;
// Installed by the main window; without it a tab is replaced without asking.
AskBeforeReopening &askBeforeReopeningProvider();

// HomePageViewModel::addPageOrSelectByPath, asking first about the tab of the same cloud label it would replace.
void openLabelFileTab(Json data, const QString &title, const QString &filePath, std::optional<QString> cloudId,
                      std::optional<qint64> cloudVersion, bool cloudBehind, std::function<void()> opened = {});
