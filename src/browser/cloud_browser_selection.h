#pragma once

#include "browser/cloud_browser_context.h"
#include "browser/cloud_browser_folder_names.h"
#include "browser/cloud_browser_listing.h"
#include "browser/cloud_browser_opener.h"

#include <QObject>
#include <QRectF>
#include <QStringList>

#include <optional>

// The selected folders and labels (never both), as taps, Shift taps and the band choose them; a second quick
// tap opens a label or enters a folder. The selections follow what is listed.
class CloudBrowserSelection : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 doubleClickMs = 350;

    CloudBrowserSelection(CloudBrowserContext &context, CloudBrowserListing &listing, CloudBrowserOpener &opener,
                          const CloudBrowserFolderNames &names, QObject *parent = nullptr);

    const QStringList &selectedLabelIds() const { return _selectedLabelIds; }
    const QStringList &selectedFolderIds() const { return _selectedFolderIds; }
    void labelPrimaryTap(const CloudLabelItem &item, bool shiftHeld);
    void folderPrimaryTap(const LocalFolderEntry &entry, bool shiftHeld);
    // What a menu on the item acts on: the shown selected items when it is one of at least two, else itself.
    QList<CloudLabelItem> labelMenuTargets(const CloudLabelItem &item) const;
    QList<LocalFolderEntry> folderMenuTargets(const LocalFolderEntry &entry) const;
    // A label that went away is no longer selected (without a redraw of its own).
    void forgetLabel(const QString &id) { _selectedLabelIds.removeAll(id); }

    // --- selections by the band and by presses in blank space
    // The ids whose tiles (in the band's coordinates) the band overlaps with a positive area.
    static QStringList idsUnderBand(const QRectF &band, const QList<std::pair<QString, QRectF>> &tiles);
    void setFolderSelectionFromBand(const QStringList &ids);
    void setLabelSelectionFromBand(const QStringList &ids);
    void clearSelections();
    void clearLabelSelection();
    void clearFolderSelection();

private:
    // Drops the selected labels that are not listed.
    void _pruneLabelSelection();
    // Whether this tap is the second one on the same tile within the double-click time; records it if not.
    static bool _secondQuickTap(std::optional<qint64> &lastAt, QString &lastId, const QString &id);
    // A tap selects the tile alone, or with Shift adds or removes it.
    static void _selectByTap(QStringList &selection, const QString &id, bool shiftHeld);
    // The shown items whose ids are selected, in the order of selection; `item` alone unless it is one of
    // at least two selected.
    template <typename Item>
    static QList<Item> _menuTargets(const QStringList &selection, const Item &item, const QList<Item> &shown)
    {
        if (!selection.contains(item.id) || selection.size() < 2)
            return {item};
        QList<Item> targets;
        for (const QString &id : selection) {
            const auto it = std::find_if(shown.begin(), shown.end(), [&](const Item &each) { return each.id == id; });
            if (it != shown.end())
                targets << *it;
        }
        return targets;
    }

    CloudBrowserContext &_context;
    CloudBrowserListing &_listing;
    CloudBrowserOpener &_opener;
    const CloudBrowserFolderNames &_names;
    QStringList _selectedFolderIds;
    QStringList _selectedLabelIds;
    std::optional<qint64> _lastFolderTapAt;
    QString _lastFolderTapId;
    std::optional<qint64> _lastLabelTapAt;
    QString _lastLabelTapId;
};
