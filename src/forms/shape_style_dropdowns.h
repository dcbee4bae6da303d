#pragma once

#include "forms/fade_dropdown.h"

#include <QString>
#include <QWidget>

#include <functional>

// A line style drawn as a row of its natural width, all marks 2 px high: "solid" one 42 px bar, "dashed"
// five 5 px dashes, "dotted" eight round dots, "dashdot" dash, dot, dash, dot, dash, each followed by 4 px
// of space; any other style draws nothing.
class ShapeLineStylePreview : public QWidget {
    Q_OBJECT
public:
    explicit ShapeLineStylePreview(const QString &lineStyle, QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _lineStyle;
};

// The line style dropdown: "solid", "dashed", "dotted", "dashdot", each shown as its drawn preview.
FadeDropdown *makeShapeLineStyleDropdown(const QString &lineStyle, std::function<void(const QString &)> onChanged);
// The fill mode dropdown: "fill" and "none" with their translated labels.
FadeDropdown *makeShapeFillModeDropdown(const QString &fillMode, std::function<void(const QString &)> onChanged);
