#pragma once

#include <QAbstractButton>
#include <QWidget>

#include <functional>

// A 32 × 32 round icon button of the zoom controls; a disabled one shows its icon at 40 % opacity.
class CanvasZoomButton : public QAbstractButton {
    Q_OBJECT
public:
    CanvasZoomButton(const QString &iconAsset, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _iconAsset;
};

// The zoom controls in the canvas's bottom-right corner: a pill with zoom out, the percentage and zoom
// in, and a pill with 100 % and the reset of pan and zoom.
class CanvasZoomControls : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void()> zoomOut;
        std::function<void()> zoomIn;
        std::function<void()> resetTo100;
        std::function<void()> resetPanAndZoom;
    };

    CanvasZoomControls(Actions actions, QWidget *parent = nullptr);

    // Shows the zoom in whole percent; zoom out works from 11 %, zoom in up to 2999 %.
    void setPercent(int percent);
    int percent() const { return _percent; }
    CanvasZoomButton *zoomOutButton() const { return _zoomOut; }
    CanvasZoomButton *zoomInButton() const { return _zoomIn; }
    CanvasZoomButton *resetTo100Button() const { return _resetTo100; }
    CanvasZoomButton *resetButton() const { return _reset; }
    // Where the percentage is written, between the zoom out and zoom in buttons.
    QRectF percentBox() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CanvasZoomButton *_zoomOut;
    CanvasZoomButton *_zoomIn;
    CanvasZoomButton *_resetTo100;
    CanvasZoomButton *_reset;
    int _percent = 100;
};
