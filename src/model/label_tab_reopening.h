#pragma once

#include "model/label_json.h"

#include <QString>

#include <functional>
#include <optional>

// Opening a label that an open tab already shows replaces what that tab shows. A tab whose label changed since it
// was opened or saved is replaced only as the user answers.

// What the user chose for such a tab: let its changes go and show the label opened, keep the tab (its changes were
// saved), or leave everything as it was.
enum class ReopenChoice { replace, keepTab, cancel };
using AskBeforeReopening = std::function<void(const QString &tabId, std::function<void(ReopenChoice)> answer)>;
// Installed by the main window; without it a tab is replaced without asking.
AskBeforeReopening &askBeforeReopeningProvider();

// HomePageViewModel::addPageOrSelectByCloudId, asking first about the tab it would replace. `opened` runs once a tab
// was added, replaced or selected (not after "cancel").
void openCloudLabelTab(Json data, const QString &title, const QString &cloudId, std::optional<qint64> cloudVersion,
                       std::function<void()> opened = {});
// HomePageViewModel::addPageOrSelectByPath, asking first about the tab of the same cloud label it would replace.
void openLabelFileTab(Json data, const QString &title, const QString &filePath, std::optional<QString> cloudId,
                      std::optional<qint64> cloudVersion, bool cloudBehind, std::function<void()> opened = {});
