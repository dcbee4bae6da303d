#include "forms/scroll_row.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>

namespace {

// Turns the wheel's turns over a row into sideways scrolling: a mouse has one wheel, and a row has no
// other way to go.
class SidewaysWheel : public QObject {
public:
    explicit SidewaysWheel(QScrollArea *area) : QObject(area), _area(area) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::Wheel)
            return false;
        // A sideways scroll bar takes a turn of the wheel as a step along it.
        const auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->angleDelta().y() == 0 || wheel->angleDelta().x() != 0)
            return false;
        QCoreApplication::sendEvent(_area->horizontalScrollBar(), event);
        return true;
    }

private:
    QScrollArea *_area;
};

} // namespace

void makeScrollRow(QScrollArea &area, Qt::Orientation orientation)
{
    const bool row = orientation == Qt::Horizontal;
    // Its controls are the stops of Tab (the area scrolls to show the one with the keyboard); the area itself shows
    // no focus.
    area.setFocusPolicy(Qt::NoFocus);
    area.setHorizontalScrollBarPolicy(row ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    area.setVerticalScrollBarPolicy(row ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    QScrollBar *bar = row ? area.horizontalScrollBar() : area.verticalScrollBar();
    const char *along = row ? "horizontal" : "vertical";
    const char *thickness = row ? "height" : "width";
    const char *length = row ? "min-width" : "min-height";
    bar->setStyleSheet(
        QStringLiteral("QScrollBar:%1 { %2: 4px; background: transparent; margin: 0; border: none; }"
                       "QScrollBar::handle:%1 { background: #C9CDD4; border-radius: 2px; %3: 24px; }"
                       "QScrollBar::add-line:%1, QScrollBar::sub-line:%1 { width: 0; height: 0; border: none; }"
                       "QScrollBar::add-page:%1, QScrollBar::sub-page:%1 { background: none; }")
            .arg(QLatin1String(along), QLatin1String(thickness), QLatin1String(length)));
    if (row)
        area.viewport()->installEventFilter(new SidewaysWheel(&area));
}
