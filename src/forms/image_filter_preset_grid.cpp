/*
 * Shows one picture through each of the filter presets, as a two-column grid of clickable tiles. A
 * tile's index is its place in the preset list, and that one number links the caption, the tap
 * callback, the mark and the position in the grid. A click only reports the index: the radio mark
 * moves when setElement is called with an element that names the new preset. Tiles hold just the
 * picture's path and are painted again when the picture store announces that path.
 */
#include "forms/image_filter_preset_grid.h"

#include "elements/label_image_color_adjust.h"
#include "elements/label_image_content.h"
#include "elements/label_image_filter_presets.h"
#include "elements/label_picture_store.h"
#include "forms/form_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

constexpr int gap = 10;
constexpr double tileAspect = 0.82; // width / height
constexpr int captionGap = 6;
constexpr int captionHeight = 16;
constexpr int radioSize = 12;
constexpr double previewRadius = 4;
constexpr int placeholderIconSize = 28;
const QColor placeholderColour(0xFFE8E8E8);
const QColor placeholderIconColour(brand::mutedGrey);
const QColor radioOnColour(brand::blue);
const QColor radioOffColour(0xFFB5BDC6);
const QColor captionColour(brand::text);

int tileWidth(int gridWidth)
{
    // The max keeps a grid narrower than the gap from giving negative widths.
    return std::max(0, (gridWidth - gap) / 2);
}

int tileHeight(int gridWidth)
{
    // Height follows from width: a 226 px grid has tiles (226 - 10) / 2 = 108 px wide and 108 /
    // 0.82 = 131.7, so 132 px high.
    return int(std::lround(tileWidth(gridWidth) / tileAspect));
}

} // namespace

ImageFilterPresetTile::ImageFilterPresetTile(const QString &presetName, const QString &caption, QWidget *parent)
    : QAbstractButton(parent), _presetName(presetName)
{
    setText(caption);
    setAccessibleName(caption);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it is; Tab reaches it.
    setFocusPolicy(Qt::TabFocus);
    QFont font = this->font();
    font.setPixelSize(12);
    setFont(font);
}

void ImageFilterPresetTile::setPicture(const QString &picturePath, bool on)
{
    // Setting the same element again costs no repaint, since setElement calls this for every tile,
    // changed or not.
    if (_picturePath == picturePath && _on == on)
        return;
    _picturePath = picturePath;
    _on = on;
    update();
}

QRectF ImageFilterPresetTile::previewBox() const
{
    // The lower 22 px belong to the gap and the caption row, so a 132 px tile has a 110 px
    // preview; a tile lower than 22 px gets an empty preview instead of a negative one.
    return QRectF(0, 0, width(), std::max(0, height() - captionGap - captionHeight));
}

void ImageFilterPresetTile::paintEvent(QPaintEvent *)
{
    // Lives until the end of the paint and so spans the picture drawing below; the grid updates
    // the tile once the store reports its picture settled.
    const LabelPicturesDrawnWhenReady picturesInBackground;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF preview = previewBox();
    QPainterPath rounded;
    rounded.addRoundedRect(preview, previewRadius, previewRadius);
    if (_picturePath.isEmpty()) {
        painter.fillPath(rounded, placeholderColour);
        const QPointF centre = preview.center();
        paintFormIcon(painter, FormIcon::Picture,
                      QRectF(centre.x() - placeholderIconSize / 2.0, centre.y() - placeholderIconSize / 2.0,
                             placeholderIconSize, placeholderIconSize),
                      placeholderIconColour);
    } else {
        // The clip must be undone before the radio mark and caption are drawn, as both lie below
        // the preview and would be cut off.
        painter.save();
        painter.setClipPath(rounded);
        paintLabelImageContent(painter, preview, LabelImageFit::Cover, _picturePath,
                               LabelImageColorAdjust::simplePreviewMatrix(_presetName));
        painter.restore();
    }
    const double rowTop = preview.bottom() + captionGap;
    // Half a pixel in and one pixel smaller, so that the 1 px outline centred on this edge fills
    // exactly the 12 px box from 0 to 12.
    const QRectF radio(0.5, rowTop + (captionHeight - radioSize) / 2.0 + 0.5, radioSize - 1, radioSize - 1);
    painter.setPen(QPen(_on ? radioOnColour : radioOffColour, 1));
    painter.setBrush(Qt::white);
    painter.drawEllipse(radio);
    if (_on) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(radioOnColour);
        painter.drawEllipse(radio.center(), 3, 3);
    }
    const QRectF caption(radioSize + 4, rowTop, width() - radioSize - 4, captionHeight);
    painter.setPen(captionColour);
    painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(text(), Qt::ElideRight, int(caption.width())));
    paintFocusFrame(painter, *this, previewRadius);
}

ImageFilterPresetGrid::ImageFilterPresetGrid(std::function<void(int index)> onTap, QWidget *parent) : QWidget(parent)
{
    const QStringList names = LabelImageFilterPresets::names();
    for (int index = 0; index < names.size(); ++index) {
        // Each preset's caption key is its name after "label_filter_".
        const QString captionKey = QStringLiteral("label_filter_") + names[index];
        auto *tile = new ImageFilterPresetTile(names[index], trKey(captionKey), this);
        // Each connection keeps its own copy of onTap and of the index, so neither depends on the
        // loop or the constructor's arguments.
        connect(tile, &QAbstractButton::clicked, this, [onTap, index] {
            if (onTap)
                onTap(index);
        });
        _tiles.append(tile);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // A picture that finishes loading is drawn at once.
    connect(&LabelPictureStore::instance(), &LabelPictureStore::pictureSettled, this, [this](const QString &path) {
        // Tiles are matched by path because the store is shared and also reports pictures that
        // this grid does not show.
        for (ImageFilterPresetTile *tile : std::as_const(_tiles)) {
            if (tile->picturePath() == path)
                tile->update();
        }
    });
}

void ImageFilterPresetGrid::setElement(const Json &element)
{
    const QString path = formOptionalText(element, "imagePath").value_or(QString());
    const std::optional<int> chosen =
        LabelImageFilterPresets::indexOf(formOptionalText(element, "imageSimpleFilter").value_or(QString()));
    // If no preset matches, chosen is empty and equals no index, which leaves every tile unmarked.
    for (int index = 0; index < _tiles.size(); ++index)
        _tiles[index]->setPicture(path, chosen == index);
}

int ImageFilterPresetGrid::heightForWidth(int width) const
{
    // Adding one before halving rounds an odd tile count up to a full row. Six tiles at width 226
    // give 3 rows: 3 * 132 + 2 * 10 = 416 px.
    const int rows = int(_tiles.size() + 1) / 2;
    return rows * tileHeight(width) + (rows - 1) * gap;
}

QSize ImageFilterPresetGrid::sizeHint() const
{
    return QSize(226, heightForWidth(226));
}

void ImageFilterPresetGrid::resizeEvent(QResizeEvent *)
{
    // The scrolling column does not ask for heights by width: the grid claims its height itself.
    setMinimumHeight(heightForWidth(width()));
    // Tile 3 of a 226 px grid goes to column 1, row 1: x = 108 + 10 = 118, y = 132 + 10 = 142. The
    // minimum height depends on the width alone, so a resize it causes arrives at the same value.
    const int w = tileWidth(width());
    const int h = tileHeight(width());
    for (int index = 0; index < _tiles.size(); ++index)
        _tiles[index]->setGeometry((index % 2) * (w + gap), (index / 2) * (h + gap), w, h);
}
