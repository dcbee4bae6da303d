#pragma once

#include <QAbstractButton>

#include <functional>

// The chevron at either end of the top bar's button row, shown while the row does not fit: 72 px high, a
// chevron pointing to its side (dark grey when enabled, light grey when not) and a 1 × 24 px divider on the
// side facing the row. A click runs the action only while enabled.
class ToolbarScrollNudge : public QAbstractButton {
    Q_OBJECT
public:
    enum class Side { left, right };

    ToolbarScrollNudge(Side side, std::function<void()> action, QWidget *parent = nullptr);

    Side side() const { return _side; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Side _side;
};

// The AI button at the right end of the top bar: a drawn pill 36 px high in a rounded click area.
class LabelToolbarAiPill : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int pillHeight = 36;
    static constexpr int pillWidth = 84;

    explicit LabelToolbarAiPill(std::function<void()> action, QWidget *parent = nullptr);

    QSize sizeHint() const override { return {pillWidth, pillHeight}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};
