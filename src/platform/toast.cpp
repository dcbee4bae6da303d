/*
 * Shows a message as a child widget of a window, sized once and then placed once. showOver removes
 * the window's earlier toast, lays the text out and picks a position: the centre of a marked
 * dialog area if one is visible, otherwise the first candidate spot that covers no text field. A
 * program timer later starts the fade, whose animation drives the opacity property and ends in the
 * toast's deletion. The line queries and the painting read the same stored layout, so the layout
 * must come before both.
 */
#include "platform/toast.h"

#include "platform/timer_scheduler.h"

#include <QAbstractSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTextEdit>

#include <algorithm>
#include <cmath>

namespace {

constexpr int paddingX = 18;
constexpr int paddingY = 10;
constexpr qreal cornerRadius = 8;
constexpr int textPixelSize = 14;
// Between the box and the edge of the widget it keeps clear of.
constexpr int edgeGap = 12;

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QAbstractSpinBox *>(widget)
           || qobject_cast<const QTextEdit *>(widget) || qobject_cast<const QPlainTextEdit *>(widget);
}

// The part of the widget that its parents leave visible, in the window's coordinates.
QRect visibleRectIn(const QWidget *window, const QWidget *widget)
{
    // mapTo needs the window to be an ancestor of the widget or the widget itself. Each parent on
    // the way up then cuts the rectangle, so a field half scrolled out of view counts with its
    // visible half only.
    QRect rect(widget->mapTo(window, QPoint()), widget->size());
    for (const QWidget *parent = widget->parentWidget(); parent && parent != window; parent = parent->parentWidget())
        rect &= QRect(parent->mapTo(window, QPoint()), parent->size());
    return rect;
}

QList<QRect> textFieldsOf(const QWidget *window, const QWidget *widget)
{
    QList<QRect> fields;
    QList<QWidget *> inside = widget->findChildren<QWidget *>();
    // findChildren leaves out the widget itself, which may be a text field too.
    inside.prepend(const_cast<QWidget *>(widget));
    for (const QWidget *candidate : inside) {
        if (!isTextField(candidate) || !candidate->isVisible())
            continue;
        const QRect field = visibleRectIn(window, candidate);
        // A field scrolled wholly out of sight has an empty rectangle and must not keep the toast
        // away from that place.
        if (!field.isEmpty())
            fields << field;
    }
    return fields;
}

// The parts of dialogs marked for toasts, newest last.
QList<QPointer<QWidget>> &markedAreas()
{
    // Weak pointers, because nobody unmarks an area: a destroyed one turns null and is dropped at
    // the next lookup.
    static QList<QPointer<QWidget>> areas;
    return areas;
}

} // namespace

Toast *Toast::showOver(QWidget *anyWidget, const QString &message, std::chrono::milliseconds visibleFor)
{
    QWidget *window = anyWidget->window();
    // Deleted at once, so the old toast is gone before the new one is placed. Its waiting timer
    // has the toast as context, so the old fade call never runs on a dead object.
    for (Toast *shown : window->findChildren<Toast *>(Qt::FindDirectChildrenOnly))
        delete shown;
    auto *toast = new Toast(window, message);
    if (const QWidget *marked = _markedAreaIn(window)) {
        const QRect within(marked->mapTo(window, QPoint(0, 0)), marked->size());
        // The width handed on is that of the text, without padding. In a window 1000 wide with an
        // area 400 wide, the box may take min(352, 600) = 352 pixels, which leaves 316 for text.
        // The floor of 120 keeps room for text in very small areas, even if the box then sticks
        // out of them.
        toast->_layOut(std::max(120, std::min(within.width() - 48, window->width() * 3 / 5)) - 2 * paddingX);
        // QRect::center() rounds down from inclusive edges: for a width of 400 starting at 0 it
        // gives 199, so 1 is added to reach the middle, 200.
        toast->move(within.center().x() + 1 - toast->width() / 2, within.center().y() + 1 - toast->height() / 2);
    } else {
        toast->_layOut(std::max(120, window->width() * 3 / 5) - 2 * paddingX);
        toast->_placeClearOf(window, anyWidget);
    }
    toast->show();
    toast->raise();
    // The toast is the context of the call, so the bare pointer in it is used only while the toast
    // lives.
    programTimers().schedule(int(visibleFor.count()), toast, [toast] { toast->_fadeAway(); });
    return toast;
}

Toast::Toast(QWidget *window, const QString &message) : QWidget(window), _text(message)
{
    setObjectName(QStringLiteral("toast"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = this->font();
    font.setPixelSize(textPixelSize);
    setFont(font);
}

void Toast::placeOver(QWidget *area)
{
    markedAreas().append(area);
}

const QWidget *Toast::_markedAreaIn(const QWidget *window)
{
    // Searched from the back, so of several visible marked areas in one window the one marked last
    // wins.
    QList<QPointer<QWidget>> &areas = markedAreas();
    areas.removeAll(nullptr);
    for (auto area = areas.crbegin(); area != areas.crend(); ++area) {
        if ((*area)->window() == window && (*area)->isVisible())
            return *area;
    }
    return nullptr;
}

void Toast::_layOut(int widest)
{
    // Works on a copy: _text keeps its newlines for text(), while the layout breaks at separators.
    QString text = _text;
    // A line break of the message is a line break of the box.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    _layout.setText(text);
    _layout.setFont(font());
    QTextOption option(Qt::AlignHCenter);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    _layout.setTextOption(option);
    // Breaks the text into lines of the given width, stacks them from y = 0 and returns the widest
    // natural width and the total height. It can be run again, as beginLayout discards the earlier
    // lines.
    const auto layOutAt = [this](qreal lineWidth) {
        qreal used = 0;
        qreal y = 0;
        _layout.beginLayout();
        for (QTextLine line = _layout.createLine(); line.isValid(); line = _layout.createLine()) {
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, y));
            y += line.height();
            used = std::max(used, line.naturalTextWidth());
        }
        _layout.endLayout();
        return QSizeF(used, y);
    };
    // The box is only as wide as its widest line: laid out again at that width, every line breaks where it did.
    const qreal used = std::ceil(layOutAt(std::max(widest, 1)).width());
    // Centred lines are aligned within their line width, so this second pass also moves them to
    // the middle of the narrower box. Text 100.3 wide and 20 high is laid out at 101 and gives a
    // box of 137 by 40.
    const QSizeF laidOut = layOutAt(std::max<qreal>(used, 1));
    resize(int(std::ceil(laidOut.width())) + 2 * paddingX, int(std::ceil(laidOut.height())) + 2 * paddingY);
}

void Toast::_placeClearOf(const QWidget *window, const QWidget *shownFor)
{
    const QRect area = window->rect();
    const QList<QRect> fields = textFieldsOf(window, shownFor);
    const QRect around = shownFor == window ? area : visibleRectIn(window, shownFor);
    // Centred on the widget but kept inside the window. The inner max keeps the upper bound from
    // falling below 0 when the toast is wider than the window.
    const int x = std::clamp(around.center().x() + 1 - width() / 2, 0, std::max(0, area.width() - width()));
    // The middle of the window, then over the bottom or top edge of what it is shown for, then beside it.
    const QPoint spots[] = {
        {(area.width() - width()) / 2, (area.height() - height()) / 2},
        {x, around.bottom() + 1 - edgeGap - height()},
        {x, around.bottom() + 1 + edgeGap},
        {x, around.top() + edgeGap},
        {x, around.top() - edgeGap - height()},
    };
    // The order of the spots is the order of preference, and a spot must also lie wholly inside
    // the window, which would clip the toast. For a widget whose bottom() is 299 and a toast 40
    // high, the second spot starts at y = 248 and the third at 312.
    for (const QPoint &spot : spots) {
        const QRect box(spot, size());
        const bool clear =
            std::none_of(fields.begin(), fields.end(), [&](const QRect &f) { return f.intersects(box); });
        if (clear && area.contains(box)) {
            move(spot);
            return;
        }
    }
    // No spot is free, so the message stays readable in the middle, even over a field.
    move(spots[0]);
}

QStringList Toast::lineTexts() const
{
    QStringList lines;
    for (int i = 0; i < _layout.lineCount(); ++i) {
        const QTextLine line = _layout.lineAt(i);
        lines << _layout.text().mid(line.textStart(), line.textLength());
    }
    return lines;
}

QList<QRectF> Toast::lineRects() const
{
    QList<QRectF> rects;
    for (int i = 0; i < _layout.lineCount(); ++i) {
        // Layout coordinates start inside the padding; the shift must match the offset at which
        // paintEvent draws the layout.
        rects << _layout.lineAt(i).naturalTextRect().translated(paddingX, paddingY);
    }
    return rects;
}

void Toast::setOpacity(qreal opacity)
{
    _opacity = opacity;
    update();
}

void Toast::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Set before anything is drawn, so box and text fade together.
    painter.setOpacity(_opacity);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect()), cornerRadius, cornerRadius);
    painter.fillPath(box, Qt::black);
    painter.setPen(Qt::white);
    _layout.draw(&painter, QPointF(paddingX, paddingY));
}

void Toast::_fadeAway()
{
    // The animation finds the property by its name, which must match the Q_PROPERTY, and calls
    // setOpacity at each step. As a child of the toast it ends with it if a new toast replaces
    // this one mid-fade.
    auto *fade = new QPropertyAnimation(this, "opacity", this);
    fade->setDuration(static_cast<int>(fadeTime.count()));
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QPropertyAnimation::finished, this, &QObject::deleteLater);
    fade->start();
}
