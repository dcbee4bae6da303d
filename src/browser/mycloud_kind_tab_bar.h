#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

// What the cloud browser shows: labels, or pictures (which have no views yet and no tab to reach them).
enum class MyCloudContentKind { tag, image };

// One pill of the kind tab bar, 28 px high: filled with the accent colour and drawn in white while selected,
// white and drawn in the accent colour otherwise; a 14 × 14 icon and a one-line text cut with an ellipsis.
class TabSegment : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int pillHeight = 28;
    static constexpr int iconSize = 14;

    TabSegment(bool selected, const QString &iconAsset, const QString &label, const QColor &accent,
               QWidget *parent = nullptr);
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool _selected;
    QString _iconAsset;
    QColor _accent;
};

// The row of content kinds over the cloud browser's path bar. Only labels are offered.
class MyCloudKindTabBar : public QWidget {
    Q_OBJECT
public:
    MyCloudKindTabBar(MyCloudContentKind kind, std::function<void(MyCloudContentKind)> onChanged,
                      QWidget *parent = nullptr);
    void setKind(MyCloudContentKind kind);
    TabSegment *tagSegment() const { return _tag; }

private:
    TabSegment *_tag;
};
