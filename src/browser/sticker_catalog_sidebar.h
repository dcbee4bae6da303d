#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class StickerCatalogPanel;

// The handle at the sidebar's right edge: a chevron pointing left while the sidebar is open, right while
// it is folded.
class StickerSidebarHandle : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int handleWidth = 22;
    static constexpr int handleHeight = 52;

    explicit StickerSidebarHandle(QWidget *parent = nullptr);
    void setPointsLeft(bool left);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _pointsLeft = true;
};

// The sticker catalogue beside the canvas, folding to a thin strip: its width moves between 230 and 22
// pixels in 220 ms, cutting off its content. The panel stays alive while folded, neither drawn nor
// reachable, with everything it shows.
class StickerCatalogSidebar : public QWidget {
    Q_OBJECT
public:
    static constexpr int expandedWidth = 230;
    static constexpr int collapsedWidth = StickerSidebarHandle::handleWidth;
    static constexpr int foldMs = 220;

    StickerCatalogSidebar(const QString &recentKey, std::function<void(const QString &address)> onPick,
                          QWidget *parent = nullptr);

    bool isExpanded() const { return _expanded; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _toggle();
    void _placeHandle();

    StickerCatalogPanel *_panel;
    StickerSidebarHandle *_handle;
    QVariantAnimation *_fold;
    bool _expanded = true;
};
