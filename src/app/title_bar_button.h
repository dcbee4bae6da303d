#pragma once

#include <QAbstractButton>
#include <QColor>

// A 46 × 36 title bar button without keyboard focus, repainted as the pointer enters and leaves it.
class TitleBarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TitleBarButton(QWidget *parent = nullptr);

    // The background under the pointer, for every button but close.
    static QColor hoverColour() { return QColor(0xD0, 0xD3, 0xD6); }
};
