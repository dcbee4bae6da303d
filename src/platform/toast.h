#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>
#include <QTextLayout>
#include <QWidget>

#include <chrono>

// A short message over a window: white text in an opaque black rounded box that fades away on its own. The box
// is as wide as its text, up to three fifths of the window, and wraps between words (between any two characters
// of Chinese), so no line is ever cut. While a dialog that marked a part of itself for toasts is shown, the
// window's toasts lie centred over that part; else a toast stands in the middle of the window unless it would
// cover a text field of the widget it is shown for (a dialog's fields), and then over that widget's bottom or top
// edge, or beside it. It lets pointer input through; a new toast on the same window replaces the one shown.
class Toast : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal opacity READ opacity WRITE setOpacity)
public:
    static constexpr std::chrono::milliseconds defaultVisibleTime{2000};
    static constexpr std::chrono::milliseconds fadeTime{300};

    // Shows the message over the window of `anyWidget` (its top-level widget), clear of the text fields of
    // `anyWidget`, and returns the toast, which deletes itself after `visibleFor` and the fade.
    static Toast *showOver(QWidget *anyWidget, const QString &message,
                           std::chrono::milliseconds visibleFor = defaultVisibleTime);
    // Marks `area`, a part of a dialog that holds no fields, as where its window's toasts lie while it is shown.
    static void placeOver(QWidget *area);

    const QString &text() const { return _text; }
    // Each laid-out line: its text and its box in the toast's coordinates.
    QStringList lineTexts() const;
    QList<QRectF> lineRects() const;

    qreal opacity() const { return _opacity; }
    void setOpacity(qreal opacity);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Toast(QWidget *window, const QString &message);
    // Lays the text out within `widest` pixels of text and takes the size of the box around it.
    void _layOut(int widest);
    void _placeClearOf(const QWidget *window, const QWidget *shownFor);
    static const QWidget *_markedAreaIn(const QWidget *window);
    void _fadeAway();

    QString _text;
    QTextLayout _layout;
    qreal _opacity = 1;
};
