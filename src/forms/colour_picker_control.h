#pragma once

#include <QColor>
#include <QWidget>

class ColourSvArea;
class ColourSlider;

// The picker of the colour card: a saturation-value area above a hue slider and an alpha slider. It reports
// every change while the user drags; a colour set from outside is only shown. The hue of a grey colour
// cannot be read from it, so the control keeps its last hue for greys.
class ColourPickerControl : public QWidget {
    Q_OBJECT
public:
    static constexpr int pickerWidth = 300;
    static constexpr int areaHeight = 210; // 70 % of the width
    static constexpr int sliderHeight = 16;

    explicit ColourPickerControl(QWidget *parent = nullptr);

    void setColour(const QColor &colour);
    QColor colour() const;
    ColourSvArea *area() const { return _area; }
    ColourSlider *hueSlider() const { return _hue; }
    ColourSlider *alphaSlider() const { return _alpha; }

Q_SIGNALS:
    void colourChanged(const QColor &colour);
    // The mouse let go of the area or a slider: the colour of the drag is the chosen one.
    void dragEnded();

private:
    void _show();
    void _userChanged();

    double _h = 0, _s = 0, _v = 1, _a = 1;
    ColourSvArea *_area;
    ColourSlider *_hue;
    ColourSlider *_alpha;
};

// Saturation grows to the right, value upwards; a ring marks the chosen point.
class ColourSvArea : public QWidget {
    Q_OBJECT
public:
    explicit ColourSvArea(QWidget *parent = nullptr);
    void setValues(double hue, double saturation, double value);
    QPointF thumbPosition() const;

Q_SIGNALS:
    void picked(double saturation, double value);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _pickAt(QPointF position);

    double _hue = 0, _saturation = 0, _value = 1;
};

// A horizontal track of hues, or of the colour from transparent to opaque over a chequerboard.
class ColourSlider : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Hue, Alpha };
    ColourSlider(Kind kind, QWidget *parent = nullptr);
    // The position 0..1 and, for the alpha track, the colour it fades.
    void setPosition(double position, const QColor &colour = {});
    double position() const { return _position; }
    // The point of the track that stands for `position`.
    QPoint pointOf(double position) const;

Q_SIGNALS:
    void moved(double position);
    void released();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void _pickAt(double x);

    Kind _kind;
    double _position = 0;
    QColor _colour;
};
