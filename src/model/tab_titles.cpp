#include "model/tab_titles.h"

#include "model/label_file_path_utils.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// The name of the local file a tab shows, without its folder and extension; empty for a tab without one.
QString localFileName(const PageItemModel &tab)
{
    const QString path = tab.filePath.value_or(QString()).trimmed();
    if (path.isEmpty() || path.startsWith(QLatin1String("cloud://")) || path.startsWith(QLatin1String("idb://")))
        return {};
    return QFileInfo(path).completeBaseName();
}

} // namespace

QString shownTabTitle(const PageItemModel &tab, const QList<PageItemModel> &tabs)
{
    const QString fileName = localFileName(tab);
    if (fileName.isEmpty() || fileName == tab.title)
        return tab.title;
    const bool readsAlike = std::any_of(tabs.begin(), tabs.end(), [&](const PageItemModel &other) {
        return other.id != tab.id && other.pageType == tab.pageType && other.title == tab.title
               && !(other.filePath && sameLabelFilePath(*other.filePath, *tab.filePath));
    });
    return readsAlike ? fileName : tab.title;
}
