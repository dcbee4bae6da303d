#pragma once

#include "model/label_json.h"

#include <QString>

#include <memory>
#include <optional>

enum class HomePageType { home, label };

// One open tab. Records in the published tab list are never changed; every change builds new ones.
// The label map is shared between the records that carry it and is never changed in place.
struct PageItemModel {
    static inline const QString homeId = QStringLiteral("home");
    static inline const QString tabIcon = QStringLiteral("assets/icon/home_label.png");

    // The fields copyWith can replace; a field left empty keeps the old value, so none can be cleared.
    struct Changes {
        std::optional<QString> title = {};
        std::optional<bool> isSelected = {};
        std::shared_ptr<const Json> data = {};
        std::optional<QString> filePath = {};
        std::optional<QString> cloudId = {};
        std::optional<qint64> cloudVersion = {};
    };

    QString id = {};
    QString title = {};
    QString icon = tabIcon;
    bool isSelected = false;
    bool closable = false;
    HomePageType pageType = HomePageType::home;
    std::shared_ptr<const Json> data = {}; // null for the home tab
    std::optional<QString> filePath = {};  // "cloud://<id>" for a tab opened from the cloud
    std::optional<QString> cloudId = {};
    std::optional<qint64> cloudVersion = {};

    PageItemModel copyWith(Changes changes) const;
    bool operator==(const PageItemModel &other) const;
};
