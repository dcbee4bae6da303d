#pragma once

#include <QAbstractButton>
#include <QLabel>
#include <QWidget>

#include <optional>

enum class HomeIcon;

// The painted parts of the home sidebar.

// A text of the narrow column: it wraps onto further lines rather than lose its end.
QLabel *sidebarText(const QString &text, int px, const QColor &colour, bool semiBold = false);

// A home icon of `size` pixels in `colour` as a fixed-size label.
QLabel *sidebarIcon(HomeIcon icon, int size, const QColor &colour);

// The AI button: a gradient pill with a sparkle and "AI", 36 px high.
class AiGenerateButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AiGenerateButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A white card with 8 px rounded corners named `name` (or, unpainted, only a named container). It paints
// itself rather than through a style sheet, which would restyle all its content whenever it moves.
class WhiteCard : public QWidget {
    Q_OBJECT
public:
    explicit WhiteCard(const QString &name, bool painted = true, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _painted;
};

// A white card (or, unpainted, a row) that reports a left click anywhere on it. While it has something to do it is
// a stop of Tab too, ringed while it holds the keyboard, and Enter or Space is its click.
class ClickableCard : public WhiteCard {
    Q_OBJECT
public:
    explicit ClickableCard(const QString &name, bool painted = true, QWidget *parent = nullptr);

    // Whether a click does something; a card that does nothing takes no focus and reports no click.
    void setClickable(bool clickable);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool _clickable = true;
};

// The small downward arrow after the user's name.
class DropArrow : public QWidget {
public:
    explicit DropArrow(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// The cloud quota ring, 52 × 52: a turning spinner while loading, else a blue arc on a pale track filled to a
// fraction, with a percentage in its centre when given one.
class CloudRing : public QWidget {
public:
    explicit CloudRing(QWidget *parent = nullptr);
    void showLoading();
    void showFraction(double fraction, std::optional<int> percent);
    QString percent() const { return _percent ? QString::number(*_percent) + QLatin1Char('%') : QString(); }
    bool isLoading() const { return _loading; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _loading = false;
    double _fraction = 0;
    std::optional<int> _percent;
    QWidget *_spinner;
};

// One printer of the sidebar: a light tile with its name on at most two lines.
class PrinterTile : public QLabel {
public:
    explicit PrinterTile(const QString &name, QWidget *parent = nullptr);
};
