#pragma once

#include <QListWidget>

#include <functional>

// Stands in for the sticker catalogue until the file browsers provide it: the stickers last picked for the
// document (its recent-sticker key), one per row; clicking one hands its address to `onPick`.
class StickerCatalogSidebar : public QListWidget {
    Q_OBJECT
public:
    static constexpr int sidebarWidth = 200;

    StickerCatalogSidebar(const QString &recentKey, std::function<void(const QString &address)> onPick,
                          QWidget *parent = nullptr);
};
