/*
 * Copies tab records with some fields replaced and compares them by content. A copy shares the
 * label map of its source unless the changes bring another, so copying a tab never copies its
 * label.
 */
#include "model/page_item_model.h"

PageItemModel PageItemModel::copyWith(Changes changes) const
{
    PageItemModel copy = *this;
    if (changes.title)
        copy.title = std::move(*changes.title);
    if (changes.isSelected)
        copy.isSelected = *changes.isSelected;
    if (changes.data)
        copy.data = std::move(changes.data);
    if (changes.filePath)
        copy.filePath = std::move(changes.filePath);
    if (changes.cloudId)
        copy.cloudId = std::move(changes.cloudId);
    if (changes.cloudVersion)
        copy.cloudVersion = changes.cloudVersion;
    return copy;
}

bool PageItemModel::operator==(const PageItemModel &other) const
{
    // Records sharing one map, or both without one, skip the deep comparison; a null and a set map
    // differ.
    const bool sameData = data == other.data || (data && other.data && *data == *other.data);
    return sameData && id == other.id && title == other.title && icon == other.icon && isSelected == other.isSelected
           && closable == other.closable && pageType == other.pageType && filePath == other.filePath
           && cloudId == other.cloudId && cloudVersion == other.cloudVersion;
}
