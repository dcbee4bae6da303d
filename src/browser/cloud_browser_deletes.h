#pragma once

#include "browser/cloud_browser_context.h"
#include "browser/cloud_browser_listing.h"
#include "browser/cloud_browser_opener.h"
#include "browser/cloud_browser_selection.h"

#include <QObject>

// Deletes labels and folders after the user's yes, one request each; unsaved folders leave the page alone.
class CloudBrowserDeletes : public QObject {
    Q_OBJECT
public:
    CloudBrowserDeletes(CloudBrowserContext &context, CloudBrowserListing &listing, CloudBrowserSelection &selection,
                        QObject *parent = nullptr);

    // Refused while one of them is open in a tab; several report those that failed.
    void deleteLabels(const QList<CloudLabelItem> &items);
    // Stops at the first failure.
    void deleteFolders(const QList<LocalFolderEntry> &targets);

private:
    void _deleteOneLabel(const CloudLabelItem &item);
    void _deleteLabelsFrom(QList<CloudLabelItem> items, int succeeded, int failed);
    void _deleteOneFolder(const LocalFolderEntry &entry);
    void _deleteFoldersFrom(QList<LocalFolderEntry> targets, int deleted);
    void _afterFolderDeletes();

    CloudBrowserContext &_context;
    CloudBrowserListing &_listing;
    CloudBrowserSelection &_selection;
};
