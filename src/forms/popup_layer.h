#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QPropertyAnimation;
class SnapshotFade;

// A modal layer over the whole top-level window of a widget (the main window or a dialog): a transparent
// barrier whose click, or Escape, closes it without a result. Its content widgets are its children, placed
// by whoever opened it; it fades in on opening and out on closing. The keyboard stays on it: Tab goes round its
// inputs. The result reaches the opener from the
// event loop once the layer has closed.
//
// A fade draws a picture of the layer taken when it begins, never the layer's widgets themselves: cards cast
// their shadows with graphics effects, and Qt cannot paint an effect inside another one (painters collide and
// parts of the cards stay unpainted). Between fades the layer has no effect at all.
class PopupLayer : public QWidget {
    Q_OBJECT
public:
    using Done = std::function<void(const std::optional<QString> &result)>;
    static constexpr int defaultFadeMs = 200;

    // Opens an empty layer over the window of `anyWidget`; `done` gets the result (or none).
    static PopupLayer *open(QWidget *anyWidget, Done done, int fadeMs = defaultFadeMs);
    // The topmost layer over the window of `anyWidget` that has not begun closing, or null.
    static PopupLayer *openLayerOver(const QWidget *anyWidget);

    // Closes with a result; a second close does nothing.
    void closeWith(const std::optional<QString> &result);
    bool isClosing() const { return _closing; }
    // Whether a fade in or out is running.
    bool isFading() const;
    // Runs whenever the window (and so the layer) changes size, after the layer followed it.
    void setRelayout(std::function<void()> relayout) { _relayout = std::move(relayout); }
    // The layer's area: the whole window, in window coordinates.
    QSize area() const { return size(); }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    // Tab and Shift+Tab go round the inputs on the layer and never reach the window under it.
    bool focusNextPrevChild(bool next) override;

private:
    PopupLayer(QWidget *window, Done done, int fadeMs);
    void _fadeTo(double opacity);
    void _takeFadePicture();

    Done _done;
    int _fadeMs;
    bool _closing = false;
    std::function<void()> _relayout;
    QPointer<QWidget> _focusBefore;
    // The running fade and its effect; both go when it ends.
    QPointer<QPropertyAnimation> _fade;
    QPointer<SnapshotFade> _fadeEffect;
};

// Marks a card of a layer: presses on it (its empty parts included) never reach the barrier.
void keepPressesInside(QWidget *card);

// Whether Tab stops at the widget: shown, enabled, taking the focus by Tab and handing it to no other.
bool isTabStop(const QWidget &widget);
