#pragma once

#include "model/label_json.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;

// What a file tile shows and does. The tiles hold no state of the browser: every action is a callback.
struct LabelFileTileFields {
    QString title;
    // Drawn by LabelThumbnailWidget; none shows the document icon instead.
    std::optional<Json> labelData;
    // Where the label comes from (recentFileSourceLabel).
    QString sourceText;
    // The label size (labelFileSizeText); shown only when present and not empty.
    std::optional<QString> sizeText;
    // A tap anywhere on the tile but the more icon.
    std::function<void()> onTap;
    // A tap on the more icon, with the icon, under which the caller places its menu.
    std::function<void(QWidget *moreIcon)> onMore;
};

// The "more" icon of a tile: its taps stay with it and never reach the tile.
class LabelFileMoreButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit LabelFileMoreButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// What the grid card and the list row share: the white card with its soft shadow, the press highlight, the
// tap, the title, the source and size line and the more icon. A secondary click reaches the owner through
// QWidget::customContextMenuRequested (the policy is Qt::CustomContextMenu).
class LabelFileTile : public QWidget {
    Q_OBJECT
public:
    const QString &title() const { return _fields.title; }
    LabelFileMoreButton *moreButton() const { return _more; }
    // The thumbnail, or null when the tile shows the document icon.
    QWidget *thumbnail() const { return _thumbnail; }
    // The size caption, or null when the tile shows none.
    QLabel *sizeLabel() const { return _size; }

protected:
    LabelFileTile(LabelFileTileFields fields, QWidget *parent);

    // The picture area's content: the thumbnail at the given box, or the document icon of `iconSize` px. Once
    // per tile: the label data moves into the thumbnail.
    QWidget *makePicture(qreal fallbackSize, std::optional<QSizeF> box, int iconSize);
    QLabel *makeTitle();
    // The source text, then the size text 8 px to its right when there is one, then, when asked, the more icon.
    QWidget *makeCaptionLine(bool withMore);

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    LabelFileTileFields _fields;

private:
    LabelFileMoreButton *_more;
    QWidget *_thumbnail = nullptr;
    QLabel *_size = nullptr;
    bool _pressed = false;
};

// The grid card of a label file: the thumbnail (box 174 × 238, shrunk when the card is smaller) on a light
// grey picture area, the title, and the source, size and more line.
class LabelFileGridCard : public LabelFileTile {
    Q_OBJECT
public:
    static constexpr QSize thumbnailBox{174, 238};
    explicit LabelFileGridCard(LabelFileTileFields fields, QWidget *parent = nullptr);
};

// The list row of a label file: a 64 × 64 thumbnail, the title over the source and size, the more icon at
// the right end.
class LabelFileListRow : public LabelFileTile {
    Q_OBJECT
public:
    static constexpr int thumbnailSize = 64;
    explicit LabelFileListRow(LabelFileTileFields fields, QWidget *parent = nullptr);
};
