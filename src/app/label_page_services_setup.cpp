/*
 * Connects the editor page to the dialogs and the sidebar by storing callables in the one shared
 * services object, so the editor need not include them. The slots must be filled before they are
 * used; calling this again just overwrites them.
 */
#include "app/label_page_services_setup.h"

#include "browser/sticker_catalog_sidebar.h"
#include "editor/label_page_services.h"
#include "home/ai_generate_dialog.h"
#include "home/desktop_login_page.h"
#include "home/new_dialog_label.h"

void setUpLabelPageServices()
{
    LabelPageServices &services = labelPageServices();
    services.showNewLabelDialog = &NewLabelDialog::show;
    services.showLoginDialog = [](QWidget *context, std::function<void()> closed) {
        showDesktopLoginDialog(context, std::move(closed));
    };
    services.showAiGenerateDialog = &showAiGenerateDialog;
    services.stickerCatalogSidebar = [](const QString &recentKey, LabelPageServices::StickerPick onPick,
                                        QWidget *parent) {
        return new StickerCatalogSidebar(recentKey, std::move(onPick), parent);
    };
}
