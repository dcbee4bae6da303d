/*
 * Stacks an info text, a row of zoom buttons and the preview view, which takes the height left
 * over. The info text is made once from the label, so later changes to the label do not reach it.
 * The zoom buttons keep no zoom level of their own: each slot reads the view's current
 * transformation, derives a new one and sets it back, so a click continues from wherever dragging
 * or the wheel left the view. The header is built before the view exists, which works because the
 * slots use the view only when clicked.
 */
#include "print/label_print_preview_side.h"

#include "forms/pixel_text.h"
#include "model/label_guard.h"
#include "model/label_map.h"
#include "model/map_readers.h"
#include "platform/translations.h"
#include "print/label_print_preview_view.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

// The corner radius of 16 is half the fixed side of 32, which makes the button a circle. It has no
// parent yet: adding it to a laid-out row gives it one.
QToolButton *roundIconButton(const QString &name, const QString &glyph)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setText(glyph);
    button->setFixedSize(32, 32);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(
        QStringLiteral("QToolButton { border-radius: 16px; background: white; border: 1px solid #DCDFE6;"
                       " font-size: 16px; } QToolButton:focus { border: 2px solid #0670E8; }"));
    return button;
}

// The label's name, size and columns, one a line under the section's title.
QString labelInfoText(const Json &labelData, const QString &labelName)
{
    const QString colon = QStringLiteral("：");
    // Rounds to the nearest whole millimetre for display only, so a width of 39.6 reads as 40.
    const auto whole = [](double value) { return QString::number(std::llround(value)); };
    QString columnsText;
    QString specText;
    // The preview PDF was built from this map, so its keys read; the lines stay empty when they do not.
    guardedLabelStep(QStringLiteral("LabelPrintPreview"), QStringLiteral("label info"), [&] {
        // The size text is stored before the columns are read, so a failure in the column keys
        // still leaves the size line filled.
        specText = whole(readNumber(labelData, "width", 40)) + QStringLiteral("×")
                   + whole(readNumber(labelData, "height", 30)) + QStringLiteral("mm");
        columnsText = trKey(QStringLiteral("print_preview_columns")) + colon + QString::number(labelColumns(labelData))
                      + QStringLiteral("     ") + trKey(QStringLiteral("print_preview_col_spacing")) + colon
                      + QString::number(labelColumnSpacingMm(labelData)) + QStringLiteral("mm");
    });
    return trKey(QStringLiteral("label_info")) + QLatin1Char('\n') + trKey(QStringLiteral("print_preview_name")) + colon
           + labelName + QLatin1Char('\n') + trKey(QStringLiteral("print_preview_spec")) + colon + specText
           + QLatin1Char('\n') + columnsText;
}

} // namespace

LabelPrintPreviewSide::LabelPrintPreviewSide(const Json &labelData, const QString &labelName, QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 14, 16, 16);
    layout->setSpacing(10);
    auto *info = new QLabel(this);
    info->setObjectName(QStringLiteral("label_info"));
    // The text contains the label's name. Left to detect the format itself, QLabel would take a
    // name with tags in it for rich text and show it altered.
    info->setTextFormat(Qt::PlainText);
    info->setText(labelInfoText(labelData, labelName));
    info->setFont(pixelFont(12));
    info->setStyleSheet(QStringLiteral("QLabel { background: #F7F8FA; border-radius: 6px; padding: 8px; }"));
    layout->addWidget(info);
    layout->addWidget(_buildHeader());
    _view = new LabelPrintPreviewView(this);
    layout->addWidget(_view, 1);
}

QWidget *LabelPrintPreviewSide::_buildHeader()
{
    auto *header = new QWidget(this);
    auto *line = new QHBoxLayout(header);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *section = new QLabel(trKey(QStringLiteral("label_preview_section")), header);
    section->setFont(pixelFont(13, true));
    line->addWidget(section, 1);
    _zoomOut = roundIconButton(QStringLiteral("preview_zoom_out"), QStringLiteral("−"));
    _zoomIn = roundIconButton(QStringLiteral("preview_zoom_in"), QStringLiteral("+"));
    _zoomReset = roundIconButton(QStringLiteral("preview_zoom_reset"), QStringLiteral("⟲"));
    for (QAbstractButton *button : {_zoomOut, _zoomIn, _zoomReset})
        line->addWidget(button);
    connect(_zoomOut, &QAbstractButton::clicked, this, &LabelPrintPreviewSide::zoomOut);
    connect(_zoomIn, &QAbstractButton::clicked, this, &LabelPrintPreviewSide::zoomIn);
    connect(_zoomReset, &QAbstractButton::clicked, this, &LabelPrintPreviewSide::resetZoom);
    return header;
}

void LabelPrintPreviewSide::zoomIn()
{
    _view->setPreviewTransform(previewZoomed(_view->previewTransform(), kPreviewZoomStep));
}

void LabelPrintPreviewSide::zoomOut()
{
    // The inverse of the zoom-in step: one click in and one out return to the same scale, unless a
    // limit cut the first one short.
    _view->setPreviewTransform(previewZoomed(_view->previewTransform(), 1 / kPreviewZoomStep));
}

void LabelPrintPreviewSide::resetZoom()
{
    // The identity transformation clears the pan along with the zoom.
    _view->setPreviewTransform(QTransform());
}
