/*
 * Shows the label's size and column count at one end of a bar of fixed height and its position at
 * the other. The size text changes only when a label is handed over; the position is also
 * rewritten on each change of the canvas state, from the stored offsets and the current pan. The
 * canvas state is held by reference, so it must outlive the bar.
 */
#include "editor/label_bottom_bar.h"

#include "editor/page_step_guard.h"
#include "model/label_map.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>

namespace {

constexpr int sideMargin = 16;
constexpr int textPixels = 12;
constexpr QRgb captionColour = 0xFF666666;
constexpr QRgb valueColour = 0xFF1A1A1A;

QLabel *barText(const QString &objectName, QRgb colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    QFont font = label->font();
    font.setPixelSize(textPixels);
    label->setFont(font);
    // QColor::name() leaves out the alpha, so 0xFF666666 becomes "color: #666666;".
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QColor::fromRgba(colour).name()));
    return label;
}

} // namespace

LabelBottomBar::LabelBottomBar(const Json &labelData, const StateHolder<LabelCanvasState> &canvasState, QWidget *parent)
    : QWidget(parent), _canvasState(canvasState)
{
    setObjectName(QStringLiteral("labelBottomBar"));
    setFixedHeight(barHeight);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(sideMargin, 0, sideMargin, 0);
    row->setSpacing(0);
    QLabel *sizeCaption = barText(QStringLiteral("bottomSizeCaption"), captionColour, this);
    sizeCaption->setText(trKey(QStringLiteral("bottom_label_spec")));
    _sizeValue = barText(QStringLiteral("bottomSizeValue"), valueColour, this);
    QLabel *positionCaption = barText(QStringLiteral("bottomPositionCaption"), captionColour, this);
    positionCaption->setText(trKey(QStringLiteral("bottom_position")));
    _positionValue = barText(QStringLiteral("bottomPositionValue"), valueColour, this);
    row->addWidget(sizeCaption);
    row->addWidget(_sizeValue);
    // The stretch takes all spare width and so pushes the position to the far end.
    row->addStretch(1);
    row->addWidget(positionCaption);
    row->addWidget(_positionValue);
    connect(&_canvasState, &ObservableBase::changed, this, &LabelBottomBar::_showPosition);
    // Must come after both value labels are made, as it writes into them and the pointers have no
    // value before that.
    setLabelData(labelData);
}

void LabelBottomBar::setLabelData(const Json &labelData)
{
    guardedPageStep("label size", [&] {
        // If reading the size throws, the next line isn't reached and the earlier offsets stay.
        _sizeValue->setText(sizeText(labelData));
        _labelOffsetMm = {labelHorizontalOffsetMm(labelData), labelVerticalOffsetMm(labelData)};
    });
    // New offsets move the position although the view sent no change, so it is refreshed by hand.
    _showPosition();
}

void LabelBottomBar::_showPosition()
{
    guardedPageStep("label position", [&] { _positionValue->setText(positionText(_labelOffsetMm, _canvasState.value())); });
}

QString LabelBottomBar::sizeText(const Json &labelData)
{
    // Sizes are rounded to whole millimetres, so a width of 40.4 reads 40. Passing all texts to
    // one arg() call keeps a percent sign inside one of them from being taken as a marker.
    return QStringLiteral("%1x%2mm, %3%4")
        .arg(QString::number(labelWidthMm(labelData), 'f', 0), QString::number(labelHeightMm(labelData), 'f', 0),
             QString::number(labelColumns(labelData)), trKey(QStringLiteral("label_column_unit")));
}

QString LabelBottomBar::positionText(QPointF labelOffsetMm, const LabelCanvasState &view)
{
    // An offset of 1.25 with a pan of 0.25 reads 1.50mm.
    return QStringLiteral("%1mm %2mm")
        .arg(QString::number(labelOffsetMm.x() + view.panX_mm, 'f', 2),
             QString::number(labelOffsetMm.y() + view.panY_mm, 'f', 2));
}
