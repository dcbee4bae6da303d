#pragma once

#include "home/home_icons.h"

#include <QAbstractButton>
#include <QColor>

class QVariantAnimation;

// The two action buttons at the top of the home menu: filled blue with white content, or white with a blue
// border and blue content.
class HomeActionButton : public QAbstractButton {
    Q_OBJECT
public:
    HomeActionButton(bool filled, HomeIcon icon, const QString &text, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _filled;
    HomeIcon _icon;
};

// One entry of the home menu: light blue while selected, the change of colour animated over 200 ms.
class HomeMenuEntry : public QAbstractButton {
    Q_OBJECT
public:
    HomeMenuEntry(int index, HomeIcon icon, const QString &text, QWidget *parent = nullptr);
    int index() const { return _index; }
    // Without `animated` the colour changes at once (the entry first shown).
    void setSelected(bool selected, bool animated = true);
    QColor background() const { return _background; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int _index;
    HomeIcon _icon;
    QColor _background;
    QVariantAnimation *_fade;
};
