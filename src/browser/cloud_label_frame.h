#pragma once

#include <QSize>
#include <QString>
#include <QWidget>

#include <functional>

// The place of one label in the cloud browser: the 1 px selection border around the label's tile, and the
// tile itself, built only once the place comes near the visible part of the body (a folder may list hundreds
// of labels, and a tile with its thumbnail is costly to make). A selection change repaints the border alone.
class CloudLabelFrame : public QWidget {
    Q_OBJECT
public:
    // `build` makes the tile; `emptySize` is the size the place asks for while the tile is not built.
    CloudLabelFrame(QString labelId, std::function<QWidget *()> build, QSize emptySize, QWidget *parent = nullptr);

    const QString &labelId() const { return _labelId; }
    bool isSelected() const { return _selected; }
    void setSelected(bool selected);
    // Builds the tile, once.
    void fill();
    // The tile, or null while it is not built.
    QWidget *tile() const { return _tile; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const QString _labelId;
    std::function<QWidget *()> _build;
    const QSize _emptySize;
    QWidget *_tile = nullptr;
    bool _selected = false;
};
