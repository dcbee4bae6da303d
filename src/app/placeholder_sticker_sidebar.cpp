/*
 * The list is filled once, at construction, so later changes to the store do not show in it. A
 * row's text is the address itself, which a click passes on.
 */
#include "app/placeholder_sticker_sidebar.h"

#include "services/sticker_recent_store.h"

StickerCatalogSidebar::StickerCatalogSidebar(const QString &recentKey, std::function<void(const QString &)> onPick,
                                             QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("stickerCatalogSidebar"));
    setFixedWidth(sidebarWidth);
    setFrameShape(QFrame::NoFrame);
    addItems(StickerRecentStore::read(recentKey));
    connect(this, &QListWidget::itemClicked, this,
            [onPick = std::move(onPick)](QListWidgetItem *item) { onPick(item->text()); });
}
