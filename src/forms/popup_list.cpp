/*
 * Keeps a scrolling column of rows with at most one current row, moved by the pointer, the
 * navigation keys or typed letters. These all end in _makeCurrent, which moves the highlight. The
 * keys and letters get there through setCurrentRow, which also scrolls the row into view; the
 * pointer's row is already under it. Enter clicks the current row, and whoever listens to that row
 * acts on it.
 */
#include "forms/popup_list.h"

#include "forms/scroll_row.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

PopupList::PopupList(QWidget *parent) : PopupCard(parent), _scroll(new QScrollArea(this))
{
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(_scroll);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->viewport()->setAutoFillBackground(false);
    makeScrollRow(*_scroll, Qt::Vertical);
    auto *rows = new QWidget(_scroll);
    _column = new QVBoxLayout(rows);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    // The stretch stays last, as addRow inserts before it, and packs the rows at the top.
    _column->addStretch();
    _scroll->setWidget(rows);
    // The scroll area fills its widget with the window's colour: the card's white, with its rounded corners,
    // shows through instead.
    rows->setAutoFillBackground(false);
}

void PopupList::addRow(PopupRow *row)
{
    // Taken before the append, the index is the row's place both in _rows and in the column. The
    // connection below captures it, so rows must keep their order.
    const int index = int(_rows.size());
    _rows.append(row);
    _column->insertWidget(index, row);
    // The pointer makes a row current: one highlight for the pointer and the keys.
    row->setHoverShown(false);
    connect(row, &PopupRow::entered, this, [this, index] { _makeCurrent(index); });
}

int PopupList::fullHeight() const
{
    int height = 0;
    // Uses size hints held within each row's limits, not present heights, so the sum is right
    // before the rows are laid out.
    for (const PopupRow *row : _rows)
        height += row->sizeHint().expandedTo(row->minimumSize()).boundedTo(row->maximumSize()).height();
    return height;
}

void PopupList::fitHeight(int room)
{
    // Rows of 300 px in 200 px of room give a 200 px list that scrolls; negative room counts as 0.
    resize(width(), std::min(fullHeight(), std::max(room, 0)));
}

QSize PopupList::sizeHint() const
{
    return {PopupCard::sizeHint().width(), fullHeight()};
}

void PopupList::setCurrentRow(int index)
{
    // In an empty list last is -1, and the key handler relies on this check to ignore it.
    if (index < 0 || index >= _rows.size())
        return;
    _makeCurrent(index);
    _scroll->ensureWidgetVisible(_rows.at(index), 0, 0);
}

void PopupList::_makeCurrent(int index)
{
    if (_current >= 0 && _current < _rows.size())
        _rows.at(_current)->setHighlighted(false);
    _current = index;
    _rows.at(index)->setHighlighted(true);
}

int PopupList::_pageRows() const
{
    if (_rows.isEmpty())
        return 1;
    // The first row's height stands for them all: a 200 px view of 36 px rows pages by 5. Both
    // lower bounds of 1 matter, one against dividing by zero, the other so that a page key still
    // moves.
    return std::max(1, _scroll->viewport()->height() / std::max(1, _rows.first()->height()));
}

void PopupList::keyPressEvent(QKeyEvent *event)
{
    const int last = int(_rows.size()) - 1;
    switch (event->key()) {
    case Qt::Key_Up:
        // With no current row Up starts from the last one; otherwise it stops at the first and
        // does not wrap.
        setCurrentRow(_current < 0 ? last : std::max(_current - 1, 0));
        return;
    case Qt::Key_Down:
        setCurrentRow(std::min(_current + 1, last));
        return;
    case Qt::Key_PageUp:
        setCurrentRow(std::max(_current - _pageRows(), 0));
        return;
    case Qt::Key_PageDown:
        setCurrentRow(std::min(std::max(_current, 0) + _pageRows(), last));
        return;
    case Qt::Key_Home:
        setCurrentRow(0);
        return;
    case Qt::Key_End:
        setCurrentRow(last);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (_current >= 0)
            _rows.at(_current)->click();
        return;
    default:
        break;
    }
    // Shift is not in the mask, so capitals search too.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        && _jumpToTyped(event->text()))
        return;
    PopupCard::keyPressEvent(event);
}

bool PopupList::_jumpToTyped(const QString &text)
{
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    // Letters typed in quick succession spell one beginning; after a pause a new one starts.
    if (!_sinceTyped.isValid() || _sinceTyped.elapsed() > QApplication::keyboardInputInterval())
        _typed.clear();
    _sinceTyped.start();
    _typed += text;
    // One letter, or the same letter again and again, steps on through the rows beginning with it.
    const bool oneLetter = _typed.count(_typed.front()) == _typed.size();
    const QString beginning = oneLetter ? _typed.left(1) : _typed;
    const int count = int(_rows.size());
    // A single letter looks past the current row first: with 5 rows and row 3 current, it tries 4,
    // 0, 1, 2, 3. A longer beginning starts at the current row, which may still match.
    const int from = oneLetter ? _current + 1 : std::max(_current, 0);
    for (int step = 0; step < count; ++step) {
        const int index = (from + step) % count;
        if (_rows.at(index)->text().startsWith(beginning, Qt::CaseInsensitive)) {
            setCurrentRow(index);
            break;
        }
    }
    // A printable key counts as handled even when no row matches.
    return true;
}
