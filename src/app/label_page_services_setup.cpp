#include "app/label_page_services_setup.h"

#include "app/placeholder_sticker_sidebar.h"
#include "editor/label_page_services.h"
#include "home/new_dialog_label.h"

void setUpLabelPageServices()
{
    LabelPageServices &services = labelPageServices();
    services.showNewLabelDialog = &NewLabelDialog::show;
    services.stickerCatalogSidebar = [](const QString &recentKey, LabelPageServices::StickerPick onPick,
                                        QWidget *parent) {
        return new StickerCatalogSidebar(recentKey, std::move(onPick), parent);
    };
}
