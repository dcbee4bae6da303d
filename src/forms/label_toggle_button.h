#pragma once

#include "forms/form_icons.h"

#include <QAbstractButton>

// A 28 × 28 icon button of the text rows: selected, a 1.5 px blue border and a blue glyph; else a thin grey
// border and the glyph in its own colour. With the focus, the ring on a pale blue ground. The owner decides what a
// click selects.
class LabelToggleButton : public QAbstractButton {
    Q_OBJECT
public:
    LabelToggleButton(FormIcon icon, const QString &tooltip, QWidget *parent = nullptr);

    void setSelected(bool selected);
    bool isSelected() const { return _selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FormIcon _icon;
    bool _selected = false;
};

// Puts each button centred in an equal share of a row.
class QHBoxLayout;
void addEqualShares(QHBoxLayout *row, const QList<QWidget *> &widgets);
