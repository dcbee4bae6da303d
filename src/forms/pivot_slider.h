#pragma once

#include <QColor>
#include <QSizeF>
#include <QWidget>

#include <functional>
#include <optional>

class QPainter;

// Draws a slider whose bar grows from the middle of its track (the neutral value 0.5) towards the thumb, in
// logical pixels: a 5 px track between the thumb radius (7 px) at each end, the bar, then a shadowed white
// thumb with a dot. Nothing is drawn when the width leaves no track.
class _PivotSliderPainter {
public:
    static constexpr double thumbRadius = 7;
    static constexpr double trackHeight = 5;

    _PivotSliderPainter(double value, QColor inactiveColor, QColor activeColor)
        : _value(value), _inactiveColor(inactiveColor), _activeColor(activeColor)
    {
    }

    void paint(QPainter &painter, QSizeF size) const;

private:
    double _value;
    QColor _inactiveColor;
    QColor _activeColor;
};

// A 28 px high centre-anchored slider for a value 0 to 1. It keeps no value of its own: a press and every
// move of a horizontal drag hand the value under the pointer to onChanged, and the owner sets it back. A
// horizontal drag starts with onDragStart (the value does not change then); the interaction ends once with
// onDragEnd, after a drag and after a plain click alike.
class _PivotSlider : public QWidget {
    Q_OBJECT
public:
    static constexpr int controlHeight = 28;

    _PivotSlider(double value, std::function<void(double)> onChanged, QColor inactiveColor = QColor(0xFFD8D8D8),
                 QColor activeColor = QColor(0xFF1886FF), std::function<void()> onDragStart = {},
                 std::function<void()> onDragEnd = {}, QWidget *parent = nullptr);

    void setValue(double value);
    double value() const { return _value; }
    // The value a pointer at x (in the control) stands for: (x − 7) / (w − 14) within 0 to 1; none while the
    // control is too narrow for a track.
    std::optional<double> valueAt(double x) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _changeTo(double x);

    double _value;
    std::function<void(double)> _onChanged;
    QColor _inactiveColor;
    QColor _activeColor;
    std::function<void()> _onDragStart;
    std::function<void()> _onDragEnd;
    bool _pressed = false;
    bool _dragging = false;
    double _pressX = 0;
};
