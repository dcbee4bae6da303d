#pragma once

#include "platform/timer_scheduler.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

enum class DesktopActionButtonStyle {
    iconText,  // the icon over the caption
    imageOnly, // the icon alone, centred
};

// The button of every toolbar: an icon (and a caption under it) in a rounded area that tints grey under the
// pointer. A disabled button keeps its tooltip but ignores clicks and draws a grey silhouette of its icon; an
// active one draws icon and caption in blue.
class DesktopActionButton : public QAbstractButton {
    Q_OBJECT
public:
    struct Options {
        QString tooltip;
        std::optional<QString> label = {}; // the caption (iconText only)
        QString iconAsset;            // "assets/icon/…" or "icon/…"
        bool enabled = true;
        double minWidth = 0;
        double iconSize = 22;
        std::function<void()> onPressed = {};
        DesktopActionButtonStyle style = DesktopActionButtonStyle::iconText;
        bool active = false;
    };

    static constexpr int tooltipWaitMs = 600;

    explicit DesktopActionButton(Options options, QWidget *parent = nullptr);

    const Options &options() const { return _options; }
    // Takes new inputs, as a toolbar does when what it shows changes.
    void setOptions(Options options);
    void setActive(bool active);
    bool isActive() const { return _options.active; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void applyOptions();
    QFont captionFont() const;
    QRect iconRect() const;

    Options _options;
    bool _hovered = false;
    SingleShotTimer _tooltipWait{this};
};
