#pragma once

#include "app/window_drag_area.h"

#include <QRectF>

// One label tab's chip in the title bar. Its content follows the width it is given: the icon, the
// title and the close button; compact below 70 pixels, without the title below 50, and only the icon
// and close button, scaled down, when less than 40 pixels remain inside the insets.
class TopBarItem : public WindowDragArea {
    Q_OBJECT
public:
    static constexpr int chipHeight = 30;

    explicit TopBarItem(QWidget *parent = nullptr);

    void setTab(const QString &title, bool closable, bool selected);
    bool isSelected() const { return _selected; }
    QString title() const { return _title; }

    // Where the parts are drawn at the current width (empty when not shown); public for the layout tests.
    struct Layout {
        bool compact = false;
        QRectF icon;
        QRectF title;
        QRectF closeBox;
        qreal closeIconSize = 0;
        qreal titlePixelSize = 0;
    };
    Layout layoutFor(int width) const;

Q_SIGNALS:
    void selectRequested();
    void closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void tapped(QPoint position) override;

private:
    // The close button closes the tab under a save's loading overlay too.
    void _markCloseButton();

    QString _title;
    bool _closable = true;
    bool _selected = false;
};
