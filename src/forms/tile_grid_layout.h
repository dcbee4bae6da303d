#pragma once

#include <QLayout>
#include <QList>

// A grid of equal tiles that fills the width: as many columns as tiles of at most `maxTileWidth` need,
// `spacing` apart in both directions, each tile `aspectRatio` (width to height) in shape. The height
// follows the width, so a scroll area around it scrolls the rows.
class TileGridLayout : public QLayout {
public:
    // The grid the label browsers lay their tiles in: at most 210 px wide, 20 px apart, 0.85 as wide as high.
    struct LabelTiles {
        static constexpr int maxTileWidth = 210;
        static constexpr int spacing = 20;
        static constexpr double aspectRatio = 0.85;
    };

    TileGridLayout(int maxTileWidth, int spacing, double aspectRatio, QWidget *parent = nullptr);
    static TileGridLayout *forLabelTiles(QWidget *parent);
    ~TileGridLayout() override;

    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(_items.size()); }
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Grid {
        int columns = 1;
        double tileWidth = 0;
        double tileHeight = 0;
    };
    Grid _grid(int innerWidth) const;
    int _arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> _items;
    int _maxTileWidth;
    int _spacing;
    double _aspectRatio;
};
