/*
 * Builds the shell that the picture-editing dialogs fill in: header and divider come from the
 * constructor, body, confirm button and preview field from helpers that a subclass calls. Showing
 * the dialog puts it in a popup layer, and that layer carries the result back through the `done`
 * callback. The close cross goes through the same closing path as a subclass would, only with no
 * result. The body has to be set after construction, since the column it joins is created there.
 */
#include "image_print/image_edit_dialog.h"

#include "forms/dimmed_layer.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

ImageEditDialog::ImageEditDialog(const QString &titleKey, const HeaderLook &look)
{
    auto *divider = new QWidget;
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(brand::css(brand::frameGrey)));
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addWidget(_buildHeader(titleKey, look));
    _column->addWidget(divider);
}

QWidget *ImageEditDialog::_buildHeader(const QString &titleKey, const HeaderLook &look)
{
    auto *header = new QWidget;
    // A height of 0, the default, leaves the header as tall as its title, cross and margins need.
    if (look.height > 0)
        header->setFixedHeight(look.height);
    if (look.ground) {
        // The name selector keeps the background and the rounded corners on the header itself; a
        // bare rule would pass down to the title and the cross.
        header->setObjectName(QStringLiteral("imageEditDialogHeader"));
        header->setAttribute(Qt::WA_StyledBackground);
        header->setStyleSheet(QStringLiteral("#imageEditDialogHeader { background: %1; border-top-left-radius: 8px;"
                                             " border-top-right-radius: 8px; }")
                                  .arg(brand::css(*look.ground)));
    }
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(look.margins);
    row->addWidget(makeDialogTitle(trKey(titleKey), look.titlePx));
    row->addStretch(1);
    _close = makeCloseCross(header, look.crossSize);
    row->addWidget(_close);
    connect(_close, &QAbstractButton::clicked, this, [this] { _closeLayer(); });
    return header;
}

void ImageEditDialog::_showOver(QWidget *anyWidget, QSize largest, PopupLayer::Done done)
{
    // The size is worked out from the area the callback is given, so the dialog is not tied to one
    // fixed size.
    _layer = openCentredDialog(anyWidget, this, 0.45, std::move(done),
                               [this, largest](QSize area) { resize(dialogSizeWithin(area, largest)); });
}

void ImageEditDialog::_closeLayer(const std::optional<QString> &result)
{
    // The pointer turns null once the layer is destroyed, so a late call finds nothing to close.
    if (_layer)
        _layer->closeWith(result);
}

void ImageEditDialog::_setBody(QLayout *body)
{
    _column->addLayout(body, 1);
}

QPushButton *ImageEditDialog::_buildConfirm(const QString &objectName, int height)
{
    _confirm = new QPushButton(trKey(QStringLiteral("image_print_edit_confirm")));
    _confirm->setObjectName(objectName);
    _confirm->setFixedHeight(height);
    _confirm->setDefault(true);
    _confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 4px; }")
            .arg(brand::css(brand::blue)));
    return _confirm;
}

QWidget *ImageEditDialog::_previewOnField(QWidget *preview, const QString &objectName, const QString &ground)
{
    auto *field = new QWidget;
    field->setObjectName(objectName);
    field->setAttribute(Qt::WA_StyledBackground);
    // Both values go in with one `arg` call, so a percent sign inside `ground` is not taken for a
    // placeholder.
    field->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(objectName, ground));
    auto *fieldLayout = new QVBoxLayout(field);
    fieldLayout->setContentsMargins(16, 16, 16, 16);
    fieldLayout->addWidget(preview);
    return field;
}

void ImageEditDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDialogCard(painter, this, 8);
}
