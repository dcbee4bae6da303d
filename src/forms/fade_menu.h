#pragma once

#include <QIcon>
#include <QList>
#include <QPoint>
#include <QString>

#include <functional>
#include <optional>

class PopupLayer;
class PopupRow;
struct PopupRowLook;
class QWidget;

// One entry of a FadeMenu. `assetIcon` (a picture under the assets folder) is drawn instead of `icon`;
// `children` make it a branch of a cascade menu.
struct FadeMenuItem {
    QString value;
    QString label;
    bool destructive = false;
    QIcon icon = {};
    QString assetIcon = {};
    QList<FadeMenuItem> children = {};

    bool hasChildren() const { return !children.isEmpty(); }
};

// The application's popup menus, shown in the popup layer over the window of a context widget and placed
// at an anchor (window coordinates) by the rule that keeps the card 8 px inside the window. Each returns the
// layer at once; `done` hears the chosen value, or none when the menu was dismissed.
class FadeMenu {
public:
    using Done = std::function<void(const std::optional<QString> &)>;
    static constexpr int defaultItemHeight = 36;
    static constexpr int defaultWidth = 140;
    static constexpr int cascadeWidth = 200;
    static constexpr int cascadeItemHeight = 36;

    // A plain list; entries with children are ordinary rows here.
    static PopupLayer *show(QWidget *context, const QList<FadeMenuItem> &items, QPoint anchor, Done done,
                            int itemHeight = defaultItemHeight, int width = defaultWidth);
    // The two-level menu: hovering a branch opens its children beside it.
    static PopupLayer *showCascade(QWidget *context, const QList<FadeMenuItem> &items, QPoint anchor, Done done);
    // A panel the caller built (usually with buildMenuShell); it may close the layer itself.
    static PopupLayer *showWithCustomBody(QWidget *panel, QWidget *context, QPoint anchor,
                                          std::function<void()> done = {});

    // The menu card, exactly `width` wide, around `child`.
    static QWidget *buildMenuShell(QWidget *child, int width);
    // A card of one row per entry, scrolling when it is given less height than they take; a click on a row
    // (or Enter on the current one) calls `onSelected` with its value.
    static QWidget *buildMenuBody(const QList<FadeMenuItem> &items, int itemHeight, int width,
                                  std::function<void(const QString &)> onSelected);
};

// Keeps a popup's card placed by the anchor rule as its size or the window changes.
void placeByAnchor(PopupLayer *layer, QWidget *card, QPoint anchor);

// A menu row for `item`, `height` px high and as wide as its card, in the given look, red when destructive,
// with its icon when `withIcon`.
PopupRow *buildFadeMenuRow(const FadeMenuItem &item, int height, const PopupRowLook &look, bool withIcon,
                           QWidget *parent);
