#pragma once

#include "platform/timer_scheduler.h"

#include <QPointer>
#include <QWidget>

class QLabel;

// Where a hint tooltip of size `tip` goes for an icon at `icon` (window coordinates) in a window of `window`:
// at the icon's lower-right corner, moved left to end 8 px inside the right edge, moved up by its own height
// when it would reach below 8 px from the bottom, then kept 8 px inside every edge.
QPoint hintTooltipPosition(const QRect &icon, QSize tip, QSize window);

// The 14 px help icon beside a field's caption: resting the pointer on it for a second shows the hint in a
// white card, for at most ten seconds.
class HintIcon : public QWidget {
    Q_OBJECT
public:
    static constexpr int showAfterMs = 1000;
    static constexpr int showForMs = 10000;

    HintIcon(const QString &hint, QWidget *parent = nullptr);
    ~HintIcon() override;
    // The tooltip while it is shown.
    QLabel *tooltip() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void _showTooltip();
    void _hideTooltip();

    QString _hint;
    QPointer<QLabel> _tooltip;
    SingleShotTimer _timer{this};
};
