#pragma once

#include "browser/cloud_browser_items.h"

#include <QWidget>

class CloudBrowserState;
class QLabel;
class QLineEdit;

// The regions of the browser's body, named on their widgets so that a press can be placed by walking the
// parent chain of the widget under it.
namespace CloudRegion {
inline constexpr char property[] = "cloudRegion";
inline constexpr char folderNameField[] = "folderNameField";
inline constexpr char folderTile[] = "folderTile";
inline constexpr char folderStrip[] = "folderStrip";
inline constexpr char labelTile[] = "labelTile";
inline constexpr char labelArea[] = "labelArea";
} // namespace CloudRegion

// One folder of the strip: the folder picture over its name (or its name editor), selected by a blue frame,
// dimmed while cut, a drag source when saved and a drop target for labels and folders.
class CloudFolderTile : public QWidget {
    Q_OBJECT
public:
    static constexpr int tileWidth = 172;
    static constexpr int tileHeight = 132;

    CloudFolderTile(CloudBrowserState &state, LocalFolderEntry entry, QWidget *parent = nullptr);
    const LocalFolderEntry &entry() const { return _entry; }
    QLineEdit *nameEditor() const { return _editor; }

    // Set while the page rebuilds, when an editor loses the keyboard only because it goes away.
    static bool rebuilding;

Q_SIGNALS:
    void menuRequested(const LocalFolderEntry &entry, QPoint globalPos);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CloudBrowserState &_state;
    LocalFolderEntry _entry;
    QLabel *_name = nullptr;
    QLineEdit *_editor = nullptr;
    QPoint _pressPos;
    bool _pressed = false;
    bool _dropHover = false;
};
