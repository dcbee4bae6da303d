/*
 * Finds the controls in a container, walks the focus through a window by Tab presses, and compares
 * the two. shownControls gives the list a round should cover, tabRound records where the focus
 * stood, and controlsMissedBy keeps the controls the round did not reach, which describeControl
 * puts into words. The round starts from the application's current focus, so a test sets that
 * beforehand.
 */
#include "support/tab_round.h"

#include "forms/popup_field.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <algorithm>

namespace {

bool isControl(const QWidget *widget)
{
    const auto *line = qobject_cast<const QLineEdit *>(widget);
    const auto *plain = qobject_cast<const QPlainTextEdit *>(widget);
    const auto *rich = qobject_cast<const QTextEdit *>(widget);
    // Scroll bars are sliders to Qt as well, so they are taken out by hand; read-only text fields
    // fall out too.
    return qobject_cast<const QAbstractButton *>(widget) || (line && !line->isReadOnly())
           || (qobject_cast<const QAbstractSlider *>(widget) && !qobject_cast<const QScrollBar *>(widget))
           || qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const PopupField *>(widget)
           || (plain && !plain->isReadOnly()) || (rich && !rich->isReadOnly());
}

} // namespace

QList<QWidget *> shownControls(const QWidget &container)
{
    QList<QWidget *> controls;
    for (QWidget *widget : container.findChildren<QWidget *>()) {
        if (widget->isVisible() && widget->isEnabled() && isControl(widget))
            controls << widget;
    }
    // A spin box contains a line edit that passes isControl by itself; only the outer of the two
    // stays.
    controls.removeIf([&controls](const QWidget *widget) {
        return std::any_of(controls.begin(), controls.end(),
                           [widget](const QWidget *other) { return other != widget && other->isAncestorOf(widget); });
    });
    return controls;
}

QList<QWidget *> tabRound(QWindow *window, const QWidget &container, bool forward, int limit)
{
    QList<QWidget *> stops{QApplication::focusWidget()};
    for (int press = 0; press < limit; ++press) {
        QTest::keyClick(window, forward ? Qt::Key_Tab : Qt::Key_Backtab, forward ? Qt::NoModifier : Qt::ShiftModifier);
        QWidget *focused = QApplication::focusWidget();
        // isAncestorOf is false for the container itself, so focus on it also ends the round.
        if (!focused || !container.isAncestorOf(focused))
            return stops << focused;
        // The start is not listed twice. With no focus at the start the first entry is null, which
        // no later stop equals, so only leaving or the limit ends the round.
        if (focused == stops.first())
            return stops;
        stops << focused;
    }
    return stops;
}

QList<QWidget *> controlsMissedBy(const QList<QWidget *> &round, const QList<QWidget *> &controls)
{
    QList<QWidget *> missed;
    for (QWidget *control : controls) {
        if (std::none_of(round.begin(), round.end(), [control](const QWidget *stop) {
                // Focus on an inner widget, such as a spin box's line edit, counts for the control
                // around it; a null stop counts for none.
                return stop && (stop == control || control->isAncestorOf(stop));
            }))
            missed << control;
    }
    return missed;
}

QString describeControl(const QWidget *control)
{
    if (!control)
        return QStringLiteral("nothing");
    QString text = QString::fromLatin1(control->metaObject()->className());
    if (!control->objectName().isEmpty())
        text += QLatin1Char(' ') + control->objectName();
    if (const auto *button = qobject_cast<const QAbstractButton *>(control))
        text += QStringLiteral(" \"%1\"").arg(button->text().isEmpty() ? button->accessibleName() : button->text());
    return text;
}
