#pragma once

#include "forms/popup_card.h"

#include <QElapsedTimer>
#include <QList>
#include <QString>

class QScrollArea;
class QVBoxLayout;

// The card of a popup's rows (a dropdown's list, a menu): the rows stand in a column that scrolls when the
// card is given less height than they take, by the wheel or by the keys. The keys move the current row,
// drawn highlighted and scrolled into view: Up, Down, Page Up, Page Down, Home and End; Enter chooses it as a
// click would; typed letters jump to the next row whose text begins with them. Other keys (Escape) go on to
// the layer. The pointer makes the row it enters current.
class PopupList : public PopupCard {
    Q_OBJECT
public:
    explicit PopupList(QWidget *parent = nullptr);

    // Adds a row below the others.
    void addRow(PopupRow *row);
    const QList<PopupRow *> &rows() const { return _rows; }
    // The height that shows every row.
    int fullHeight() const;
    // As tall as its rows, or `room` when they take more.
    void fitHeight(int room);
    // The current row, -1 while there is none.
    int currentRow() const { return _current; }
    // Makes the row current and scrolls it into view; an index outside the rows changes nothing.
    void setCurrentRow(int index);
    QScrollArea *scrollArea() const { return _scroll; }

    QSize sizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void _makeCurrent(int index);
    // The rows a page key moves over: as many as the card shows whole.
    int _pageRows() const;
    // Jumps on the typed text; false when it is no text to look for.
    bool _jumpToTyped(const QString &text);

    QScrollArea *_scroll;
    QVBoxLayout *_column;
    QList<PopupRow *> _rows;
    int _current = -1;
    QString _typed;
    QElapsedTimer _sinceTyped;
};
