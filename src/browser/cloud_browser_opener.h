#pragma once

#include "browser/cloud_browser_context.h"
#include "browser/cloud_browser_items.h"

#include <QObject>
#include <QStringList>

#include <functional>

// Opens cloud labels in tabs of their own, and tells which labels a tab holds open.
class CloudBrowserOpener : public QObject {
    Q_OBJECT
public:
    explicit CloudBrowserOpener(CloudBrowserContext &context, QObject *parent = nullptr);

    void openLabel(const CloudLabelItem &item, std::function<void()> done = {});
    // One after another, so the last one stays selected.
    void openLabels(QList<CloudLabelItem> items);
    static bool isCloudPathOpen(const CloudLabelItem &item);

private:
    CloudBrowserContext &_context;
    QStringList _openingLabelIds; // a label being opened is not asked for again meanwhile
};
