#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QScrollArea;
class QVariantAnimation;
class QWindow;

// The pull-to-refresh gesture of a scroll area: a touch that starts on the area's content while it is
// scrolled to the top and drags down shows a growing arc under the top edge; let go past `threshold`, it
// runs the refresh and the arc spins until the refresh reports that it is done. Mouse and pen presses and a
// pull from further down do nothing. The touch reaches the program as mouse events made from it, so taps
// on the content keep working; they are watched on the window before any widget sees them.
class PullToRefresh : public QObject {
    Q_OBJECT
public:
    // Runs the refresh; `done` is called when it has ended.
    using Refresh = std::function<void(std::function<void()> done)>;
    static constexpr int threshold = 80;
    static constexpr qreal strokeWidth = 2.5;

    PullToRefresh(QScrollArea *area, Refresh refresh);
    ~PullToRefresh() override;

    // A disabled gesture ignores pulls (a running refresh goes on).
    void setEnabled(bool enabled);
    bool isRefreshing() const { return _refreshing; }
    // The arc's disc, shown while pulled or refreshing.
    QWidget *indicator() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    class Indicator;

    void _watchWindow();
    bool _pressStartsPull(QPoint globalPos) const;
    void _showPull(int distance);
    void _finish();

    QScrollArea *_area;
    Refresh _refresh;
    Indicator *_indicator;
    QVariantAnimation *_spin;
    QPointer<QWindow> _window;
    bool _enabled = true;
    bool _refreshing = false;
    std::optional<int> _pullStartY; // global y of the press of a pull being tracked
    int _distance = 0;
};
