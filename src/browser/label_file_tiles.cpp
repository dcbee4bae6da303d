/*
 * Builds and paints the tiles that show a label file as a grid card or a list row. The shared base
 * keeps the fields and creates the more button; each subclass constructor then calls the make
 * methods and arranges the widgets they return. Painting draws a cached card picture and lays a
 * tint over it for hover and press. The picture area and the texts let mouse events through, so a
 * press on them reaches the tile, which reports a tap on release.
 */
#include "browser/label_file_tiles.h"

#include "browser/browser_icons.h"
#include "browser/label_thumbnail_widget.h"
#include "forms/elided_label.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QVBoxLayout>

#include <utility>

namespace {

constexpr qreal cardRadius = 8;
constexpr int shadowReach = 3; // the soft shadow below the card
const QColor titleColour(brand::text);
const QColor captionColour(brand::textSecondary);

// The card's outline in a tile of this size, above its shadow.
QPainterPath cardOutline(QSizeF size, qreal drop = 0)
{
    // The lowest shadowReach pixels are left for the shadow. In a tile 100 px high the card ends
    // at 97, and the outline dropped by 3 ends at 100, still inside the widget.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(QPointF(0, drop), size).adjusted(0, 0, 0, -shadowReach), cardRadius, cardRadius);
    return outline;
}

// The white card with its soft shadow of a few faint layers, cheaper to paint than a blur effect. It is the
// same for every tile of one size and is painted once per size: Qt splits each fill of a path this tall over
// its thread pool and waits for it, which made the four fills of every tile most of a scrolled frame.
QPixmap cardPicture(QSize size, qreal pixelRatio)
{
    // The pixel ratio is part of the key, so screens with different scaling do not share a
    // picture. The cache may discard entries; the card is then simply painted again.
    const QString key =
        QStringLiteral("qembra-file-tile-card-%1x%2@%3").arg(size.width()).arg(size.height()).arg(pixelRatio);
    QPixmap picture;
    if (QPixmapCache::find(key, &picture))
        return picture;
    // The pixmap is sized in device pixels, but drawing stays in logical ones: a 200x100 tile at
    // ratio 2 gets 400x200 pixels.
    picture = QPixmap(size * pixelRatio);
    picture.setDevicePixelRatio(pixelRatio);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // The layers overlap: the first pixel row below the card is covered by all three, the next by
    // two and the last by one, so the shadow fades downwards.
    for (int step = shadowReach; step >= 1; --step)
        painter.fillPath(cardOutline(size, step), QColor(0, 0, 0, 8));
    painter.fillPath(cardOutline(size), Qt::white);
    // Painting must be finished before the pixmap is shared with the cache.
    painter.end();
    QPixmapCache::insert(key, picture);
    return picture;
}

// The light grey area that holds a tile's picture.
class PictureArea : public QWidget {
public:
    explicit PictureArea(QWidget *parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("labelFilePicture"));
        // This attribute covers child widgets too, so a press on the thumbnail or icon inside also
        // goes to the tile.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath area;
        area.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(area, QColor(0xFFF2F3F5));
    }
};

QLabel *captionLabel(const QString &text, int px)
{
    auto *label = new QLabel(text);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    QFont font = label->font();
    font.setPixelSize(px);
    label->setFont(font);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, captionColour);
    label->setPalette(colours);
    return label;
}

} // namespace

LabelFileMoreButton::LabelFileMoreButton(QWidget *parent) : QAbstractButton(parent)
{
    setObjectName(QStringLiteral("labelFileMore"));
    setFixedSize(20, 20);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("more"));
}

void LabelFileMoreButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QPixmap icon = cachedAssetIcon(BrowserIcon::more, size(),
                                         QColor(underMouse() ? brand::blue : brand::iconGrey), devicePixelRatioF());
    painter.drawPixmap(0, 0, icon);
    paintFocusFrame(painter, *this, 4);
}

LabelFileTile::LabelFileTile(LabelFileTileFields fields, QWidget *parent) : QWidget(parent), _fields(std::move(fields))
{
    setCursor(Qt::PointingHandCursor);
    setContextMenuPolicy(Qt::CustomContextMenu);
    // Makes Qt repaint the tile when the pointer enters or leaves, which the underMouse() tint in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    _more = new LabelFileMoreButton(this);
    connect(_more, &QAbstractButton::clicked, this, [this] {
        // Calling an empty std::function throws, so an unset callback is checked for first.
        if (_fields.onMore)
            _fields.onMore(_more);
    });
}

QWidget *LabelFileTile::makePicture(qreal fallbackSize, std::optional<QSizeF> box, int iconSize)
{
    auto *area = new PictureArea;
    auto *centre = new QVBoxLayout(area);
    centre->setContentsMargins(0, 0, 0, 0);
    // A plain move would leave the optional engaged with a moved-from value. The exchange empties
    // the field, so a second call would make the document icon.
    if (std::optional<Json> labelData = std::exchange(_fields.labelData, std::nullopt)) {
        _thumbnail = new LabelThumbnailWidget(std::move(*labelData), fallbackSize,
                                              box ? std::optional<qreal>(box->width()) : std::nullopt,
                                              box ? std::optional<qreal>(box->height()) : std::nullopt);
        centre->addWidget(_thumbnail, 0, Qt::AlignCenter);
    } else {
        auto *icon = new QLabel;
        icon->setObjectName(QStringLiteral("labelFileDocumentIcon"));
        icon->setPixmap(
            cachedAssetIcon(BrowserIcon::document, QSize(iconSize, iconSize), QColor(), devicePixelRatioF()));
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        centre->addWidget(icon, 0, Qt::AlignCenter);
    }
    return area;
}

QLabel *LabelFileTile::makeTitle()
{
    // Cut with an ellipsis to the width it is given.
    auto *title = new ElidedLabel;
    title->setObjectName(QStringLiteral("labelFileTitle"));
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Ignoring the width hint keeps a long title from widening the tile.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    QFont font = title->font();
    font.setPixelSize(14);
    font.setWeight(QFont::DemiBold);
    title->setFont(font);
    QPalette colours = title->palette();
    colours.setColor(QPalette::WindowText, titleColour);
    title->setPalette(colours);
    title->setFullText(_fields.title);
    return title;
}

QWidget *LabelFileTile::makeCaptionLine(bool withMore)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    QLabel *source = captionLabel(_fields.sourceText, 11);
    source->setObjectName(QStringLiteral("labelFileSource"));
    row->addWidget(source);
    // Absent and empty size texts are treated alike: no label and no gap are added, and _size
    // stays null.
    if (_fields.sizeText && !_fields.sizeText->isEmpty()) {
        _size = captionLabel(*_fields.sizeText, 12);
        _size->setObjectName(QStringLiteral("labelFileSize"));
        row->addSpacing(8);
        row->addWidget(_size);
    }
    row->addStretch(1);
    // Adding the button here moves it from the tile into this line. Without withMore it stays a
    // direct child for the subclass to place.
    if (withMore)
        row->addWidget(_more);
    return line;
}

void LabelFileTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, cardPicture(size(), devicePixelRatioF()));
    // The ink: a faint blue while pressed, fainter under the pointer.
    if (_pressed || underMouse()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(cardOutline(size()), QColor::fromRgba(brand::withAlpha(brand::blue, _pressed ? 28 : 10)));
    }
}

void LabelFileTile::mousePressEvent(QMouseEvent *event)
{
    // Other buttons take the base class's handling. A left press is kept by the tile, which
    // therefore also gets the release, even outside its bounds.
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    _pressed = true;
    update();
}

void LabelFileTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    _pressed = false;
    update();
    // Releasing outside the tile clears the highlight but is no tap. The callback runs last, after
    // the pressed state is reset, and nothing here touches the tile after it.
    if (rect().contains(event->position().toPoint()) && _fields.onTap)
        _fields.onTap();
}

LabelFileGridCard::LabelFileGridCard(LabelFileTileFields fields, QWidget *parent)
    : LabelFileTile(std::move(fields), parent)
{
    setObjectName(QStringLiteral("labelFileGridCard"));
    auto *column = new QVBoxLayout(this);
    // The bottom margin adds the shadow's height: 13 px below the content are 10 px of card and 3
    // px of shadow.
    column->setContentsMargins(12, 12, 12, 10 + shadowReach);
    column->setSpacing(6);
    // The stretch gives all spare height to the picture, while title and caption keep theirs.
    column->addWidget(makePicture(thumbnailBox.width(), QSizeF(thumbnailBox), 48), 1);
    column->addWidget(makeTitle());
    column->addWidget(makeCaptionLine(true));
}

LabelFileListRow::LabelFileListRow(LabelFileTileFields fields, QWidget *parent)
    : LabelFileTile(std::move(fields), parent)
{
    setObjectName(QStringLiteral("labelFileListRow"));
    // No box is passed here, only the fallback size of 64; the fixed size then keeps the picture
    // square whatever the row's height.
    QWidget *picture = makePicture(thumbnailSize, std::nullopt, 32);
    picture->setFixedSize(thumbnailSize, thumbnailSize);
    auto *text = new QVBoxLayout;
    text->setContentsMargins(0, 0, 0, 0);
    text->setSpacing(4);
    // The equal stretches above and below centre the two text lines vertically.
    text->addStretch(1);
    text->addWidget(makeTitle());
    text->addWidget(makeCaptionLine(false));
    text->addStretch(1);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 10, 16, 10 + shadowReach);
    row->setSpacing(16);
    row->addWidget(picture);
    row->addLayout(text, 1);
    // The button goes into the outer row, after the stretching text column, so it stays at the
    // right end beside both lines.
    row->addWidget(moreButton());
}
