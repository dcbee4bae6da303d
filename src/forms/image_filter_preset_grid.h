#pragma once

#include "forms/label_form_values.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <functional>

// One preset tile: the element's picture covering a rounded preview, shown through the preset's matrix alone
// (never the element's brightness, contrast or saturation), or a grey box with a picture mark when the
// element has none; under it a display-only radio mark and the preset's caption.
class ImageFilterPresetTile : public QAbstractButton {
    Q_OBJECT
public:
    ImageFilterPresetTile(const QString &presetName, const QString &caption, QWidget *parent = nullptr);

    void setPicture(const QString &picturePath, bool on);
    const QString &picturePath() const { return _picturePath; }
    bool isOn() const { return _on; }
    // The rounded preview box inside the tile.
    QRectF previewBox() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString _presetName;
    QString _picturePath;
    bool _on = false;
};

// The six preset tiles in the presets' order, two per row, 10 px apart both ways, each 0.82 times as wide
// as it is high. A tap on a tile hands its index to onTap.
class ImageFilterPresetGrid : public QWidget {
    Q_OBJECT
public:
    ImageFilterPresetGrid(std::function<void(int index)> onTap, QWidget *parent = nullptr);

    // Shows the element's picture and marks its preset.
    void setElement(const Json &element);
    ImageFilterPresetTile *tile(int index) const { return _tiles.value(index); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<ImageFilterPresetTile *> _tiles;
};
