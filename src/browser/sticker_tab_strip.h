#pragma once

#include <QAbstractButton>
#include <QList>
#include <QStringList>
#include <QWidget>

class QScrollArea;
class QScrollBar;
class QVariantAnimation;

// One tab of the sticker catalogue: a small text in a box with rounded corners, blue and semi-bold while
// selected, grey otherwise.
class StickerTabChip : public QAbstractButton {
    Q_OBJECT
public:
    StickerTabChip(const QString &text, QWidget *parent = nullptr);
    void setSelected(bool selected);
    bool isSelected() const { return _selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont _font() const;
    bool _selected = false;
};

// The button at either end of the tab row that scrolls it: a chevron, dark while it can scroll that way and
// light grey when it cannot, with a thin divider on the side facing the chips.
class StickerTabScrollNudge : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int nudgeHeight = 28;
    static constexpr int nudgeWidth = 20;

    StickerTabScrollNudge(bool backward, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {nudgeWidth, nudgeHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _backward;
};

// The tabs of the sticker catalogue: a recent tab and one per tag, in a row that scrolls sideways. While the
// row is wider than its view a nudge at either end scrolls it by 45 % of the view.
class StickerTabStrip : public QWidget {
    Q_OBJECT
public:
    static constexpr int chipSpacing = 4;
    static constexpr int nudgeMs = 220;
    static constexpr double nudgeShare = 0.45;

    explicit StickerTabStrip(QWidget *parent = nullptr);

    // The texts of the tabs, the recent tab first; the row is built anew.
    void setTabs(const QStringList &texts);
    void setSelected(int index);
    QList<StickerTabChip *> chips() const { return _chips; }
    StickerTabScrollNudge *nudge(bool backward) const { return backward ? _backward : _forward; }
    QScrollBar *scrollBar() const;

Q_SIGNALS:
    void tabTapped(int index);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void _scheduleTabOverflowCheck();
    void _updateTabOverflow();
    void _onTabScroll();
    void _nudgeTabScroll(bool backward);

    QScrollArea *_scroll;
    QWidget *_row;
    QList<StickerTabChip *> _chips;
    StickerTabScrollNudge *_backward;
    StickerTabScrollNudge *_forward;
    QVariantAnimation *_nudgeMotion;
    bool _overflow = false;
};
