#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

// The sticker pictures: three square cells a row, 8 pixels apart inside an 8-pixel margin, each showing its
// picture whole and centred (a picture that cannot be loaded shows the broken-picture cell). Only the
// cells in view are drawn, so only their pictures are loaded. A tap on a cell hands on its address.
class StickerGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int columns = 3;
    static constexpr int gap = 8;

    explicit StickerGrid(QWidget *parent = nullptr);

    void setAddresses(const QStringList &addresses);
    const QStringList &addresses() const { return _addresses; }
    // Where the cell of the sticker at `index` is in the viewport, scrolled as it is now.
    QRect cellRect(int index) const;

Q_SIGNALS:
    void stickerTapped(const QString &address);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int _cellSide() const;
    int _cellAt(QPoint position) const;
    void _updateScrollRange();

    QStringList _addresses;
    int _pressedCell = -1;
};
