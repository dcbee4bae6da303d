#pragma once

#include <QAbstractButton>
#include <QColor>

// A 46 × 36 title bar button without keyboard focus that knows whether the pointer is over it.
class TitleBarButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit TitleBarButton(QWidget *parent = nullptr);

    // The background under the pointer, for every button but close.
    static QColor hoverColour() { return QColor(0xD0, 0xD3, 0xD6); }

protected:
    bool isHovered() const { return _hovered; }
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool _hovered = false;
};
