#include "image_print/image_print_number_box.h"

#include "image_print/image_print_icons.h"
#include "image_print/split_int_stepper_field.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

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
    _up = new QToolButton(this);
    _down = new QToolButton(this);
    for (QToolButton *arrow : {_up, _down}) {
        arrow->setAutoRaise(true);
        arrow->setFixedSize(22, 14);
        arrow->setFocusPolicy(Qt::NoFocus);
        arrow->setCursor(Qt::PointingHandCursor);
    }
    _up->setIcon(imagePrintArrowIcon(true, QColor(0xFF6B7280)));
    _down->setIcon(imagePrintArrowIcon(false, QColor(0xFF6B7280)));
    auto *arrows = new QVBoxLayout;
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->setSpacing(0);
    arrows->addWidget(_up);
    arrows->addWidget(_down);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(10, 2, 4, 2);
    row->addWidget(_input, 1);
    row->addLayout(arrows);
    // editingFinished covers Enter and leaving the box.
    connect(_input, &QLineEdit::editingFinished, this, [this, commit] { commit(_input->text()); });
    connect(_up, &QToolButton::clicked, this, [step] { step(1); });
    connect(_down, &QToolButton::clicked, this, [step] { step(-1); });
}

void ImagePrintNumberBox::setText(const QString &text)
{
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
    _up->setEnabled(enabled);
    _down->setEnabled(enabled);
    const QColor arrow = enabled ? QColor(0xFF6B7280) : QColor(0xFFD0D5DD);
    _up->setIcon(imagePrintArrowIcon(true, arrow));
    _down->setIcon(imagePrintArrowIcon(false, arrow));
}

void ImagePrintNumberBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0xFFE6EBF0), 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
