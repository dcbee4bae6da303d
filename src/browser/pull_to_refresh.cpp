/*
 * Turns touch presses, moves and releases seen on the native window into a pull, and a long enough
 * pull into one run of the refresh callback. A press decides whether a pull is tracked, moves
 * place the disc and fill its arc, and the release either hides the disc or starts the refresh
 * with the arc turning. The stored press position means that a pull is being tracked; a separate
 * flag marks a running refresh and blocks new pulls until the callback reports its end.
 */
#include "browser/pull_to_refresh.h"

#include "platform/brand_palette.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointingDevice>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int side = 40;
constexpr int restingTop = 12; // where the spinning disc stays while the refresh runs
const QColor accent(brand::blue);

bool isTouch(const QMouseEvent *event)
{
    // Mouse events that Qt makes from a touch still name the touch screen as their device, which
    // tells them from a real mouse.
    return event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen;
}

} // namespace

// A white disc with a soft edge and the arc: its sweep shows how far the pull has gone, and it turns while
// the refresh runs.
class PullToRefresh::Indicator : public QWidget {
public:
    explicit Indicator(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("pullToRefreshIndicator"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedSize(side, side);
        hide();
    }

    qreal progress = 0; // 0 to 1
    qreal turn = 0;     // degrees

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF disc = QRectF(rect()).adjusted(3, 3, -3, -3);
        // Three faint ellipses, each 1 px smaller than the last and moved 1 px down, overlap most
        // near the disc, so the shadow fades outwards.
        for (int step = 3; step >= 1; --step) {
            painter.setBrush(QColor(0, 0, 0, 10));
            painter.setPen(Qt::NoPen);
            painter.drawEllipse(disc.adjusted(-step, -step + 1, step, step + 1));
        }
        painter.setBrush(Qt::white);
        painter.drawEllipse(disc);
        QPen pen(accent, strokeWidth);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QRectF ring = disc.adjusted(9, 9, -9, -9);
        // Qt counts arcs in sixteenths of a degree. A progress of 0.5 gives 135° or 2160, and the
        // floor of 0.05 keeps a short arc of 13.5° visible. The negative sweep runs clockwise from
        // twelve o'clock.
        const int sweep = int(std::max<qreal>(progress, 0.05) * 270 * 16);
        painter.drawArc(ring, int((90 - turn) * 16), -sweep);
    }
};

// The disc is a child of the area and not of its scrolled content, so it keeps its place when the
// content moves.
PullToRefresh::PullToRefresh(QScrollArea *area, Refresh refresh)
    : QObject(area), _area(area), _refresh(std::move(refresh)), _indicator(new Indicator(area)),
      _spin(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("pullToRefresh"));
    _spin->setStartValue(0.0);
    _spin->setEndValue(360.0);
    _spin->setDuration(900);
    _spin->setLoopCount(-1);
    connect(_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        _indicator->turn = value.toReal();
        _indicator->update();
    });
    area->installEventFilter(this);
    _watchWindow();
}

PullToRefresh::~PullToRefresh()
{
    // The window may be destroyed first; the QPointer is null then.
    if (_window)
        _window->removeEventFilter(this);
}

// Defined here because the conversion to QWidget needs the full Indicator type, which the header
// only declares.
QWidget *PullToRefresh::indicator() const
{
    return _indicator;
}

void PullToRefresh::setEnabled(bool enabled)
{
    _enabled = enabled;
    // A pull is tracked only while no refresh runs, so this never hides the disc of a running
    // refresh.
    if (!enabled && _pullStartY) {
        _pullStartY.reset();
        _indicator->hide();
    }
}

void PullToRefresh::_watchWindow()
{
    // The window's own events, so that a press that a tile takes is still seen.
    QWindow *window = _area->window()->windowHandle();
    // The handle is null until the window has been created natively; the area's Show event looks
    // again.
    if (window == _window)
        return;
    if (_window)
        _window->removeEventFilter(this);
    _window = window;
    if (_window)
        _window->installEventFilter(this);
}

bool PullToRefresh::_pressStartsPull(QPoint globalPos) const
{
    if (!_enabled || _refreshing || !_area->isVisible())
        return false;
    const QScrollBar *bar = _area->verticalScrollBar();
    if (bar->value() > bar->minimum())
        return false;
    QWidget *viewport = _area->viewport();
    // Asks which widget is really at the point, so that a press on something lying over the list
    // starts no pull.
    QWidget *under = QApplication::widgetAt(globalPos);
    return under && (under == viewport || viewport->isAncestorOf(under));
}

bool PullToRefresh::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _area) {
        if (event->type() == QEvent::Show || event->type() == QEvent::ParentChange)
            _watchWindow();
        return false;
    }
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    if (!isTouch(mouse))
        return false;
    const QPoint at = mouse->globalPosition().toPoint();
    if (type == QEvent::MouseButtonPress) {
        _pullStartY = _pressStartsPull(at) ? std::optional<int>(at.y()) : std::nullopt;
        // Without this reset, a tap with no move would be judged by the previous pull's distance,
        // and after one of 90 px it would start a refresh.
        _distance = 0;
        return false;
    }
    if (!_pullStartY)
        return false;
    if (type == QEvent::MouseMove) {
        _showPull(std::max(0, at.y() - *_pullStartY));
        return false;
    }
    _pullStartY.reset();
    // A pull of exactly 80 px refreshes; one of 79 px is dropped, and its release goes on to the
    // content.
    if (_distance < threshold) {
        _indicator->hide();
        return false;
    }
    // Past the threshold the release belongs to the pull: it is no tap on what lies under the finger.
    _refreshing = true;
    _indicator->progress = 1;
    _indicator->move((_area->width() - side) / 2, restingTop);
    // The flag and the animation are set before the callback runs, since it may call `done` at
    // once and _finish() must then find them to undo. The QPointer covers a `done` that comes
    // after this object is gone.
    _spin->start();
    QPointer<PullToRefresh> self(this);
    _refresh([self] {
        if (self)
            self->_finish();
    });
    return true;
}

void PullToRefresh::_showPull(int distance)
{
    _distance = distance;
    if (distance <= 0) {
        _indicator->hide();
        return;
    }
    _indicator->progress = std::min(1.0, qreal(distance) / threshold);
    _indicator->turn = 0;
    // The disc follows the finger at half its pace, from above the edge down to a little past its rest.
    const int top = std::min(restingTop + side / 2, distance / 2 - side);
    // A pull of 20 px puts the top at -30, one of 80 px at 0, and from 144 px on it stays at 32.
    _indicator->move((_area->width() - side) / 2, top);
    _indicator->show();
    _indicator->raise();
    _indicator->update();
}

void PullToRefresh::_finish()
{
    _refreshing = false;
    _spin->stop();
    _indicator->hide();
}
