/*
 * Joins a line edit and a pair of step arrows in a box that paints its own frame. Typed text and
 * arrow steps leave through two callbacks, and the owner's number comes back through setText, so
 * the box does no arithmetic itself.
 */
#include "image_print/image_print_number_box.h"

#include "image_print/image_print_step_arrows.h"
#include "image_print/split_int_stepper_field.h"
#include "platform/brand_palette.h"

#include <QLineEdit>
#include <QPainter>

ImagePrintNumberBox::ImagePrintNumberBox(std::function<void(const QString &)> commit, std::function<void(int)> step,
                                         QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(32);
    _input = new QLineEdit(this);
    _input->setValidator(new SignedIntInputFormatter(false, _input));
    _input->setFrame(false);
    _input->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: #1E1D1D; font-size: 13px; }"
                                         "QLineEdit:disabled { color: #B0B5BC; }"));
    const FormStepArrow::Look look{QSize(22, 14), QMarginsF(4, 0, 4, 0), QColor(0xFF6B7280), QColor(0xFFD0D5DD)};
    _arrows = imagePrintStepArrows(this, _input, look, std::move(step));
    // editingFinished covers Enter and leaving the box.
    connect(_input, &QLineEdit::editingFinished, this, [this, commit] { commit(_input->text()); });
}

void ImagePrintNumberBox::setText(const QString &text)
{
    // QLineEdit::setText moves the cursor to the end and clears the undo history, so an unchanged
    // text is left alone.
    if (_input->text() != text)
        _input->setText(text);
}

QString ImagePrintNumberBox::text() const
{
    return _input->text();
}

void ImagePrintNumberBox::setBoxEnabled(bool enabled)
{
    _input->setEnabled(enabled);
    _arrows.setInert(!enabled);
}

void ImagePrintNumberBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(brand::lineGrey), 1));
    painter.setBrush(Qt::white);
    // A 1-pixel pen is centred on its path: inset by half a pixel, the left edge covers exactly x
    // = 0 to 1 instead of losing half its width outside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
