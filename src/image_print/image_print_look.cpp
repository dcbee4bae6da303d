/*
 * Builds the shared look of the image print widgets from style sheets and a shadow effect, keeping
 * no state between calls.
 */
#include "image_print/image_print_look.h"

#include "platform/translations.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>

void restyleWhenChanged(QWidget *widget, const QString &styleSheet)
{
    if (widget->styleSheet() != styleSheet)
        widget->setStyleSheet(styleSheet);
}

QWidget *imagePrintCard(QWidget *content, int radius)
{
    // The name becomes the selector below, which keeps the background and radius off the child
    // widgets; a name already set is kept.
    content->setObjectName(content->objectName().isEmpty() ? QStringLiteral("imagePrintCard") : content->objectName());
    // Without this a QWidget subclass would not paint its style sheet background.
    content->setAttribute(Qt::WA_StyledBackground);
    content->setStyleSheet(
        QStringLiteral("#%1 { background: white; border-radius: %2px; }").arg(content->objectName()).arg(radius));
    auto *shadow = new QGraphicsDropShadowEffect(content);
    shadow->setBlurRadius(8);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 15));
    content->setGraphicsEffect(shadow);
    return content;
}

QLabel *imagePrintCaption(const QString &key, bool sectionTitle)
{
    // The label has no parent yet; the caller must give it one.
    auto *label = new QLabel(trKey(key));
    label->setStyleSheet(sectionTitle ? QStringLiteral("color: #1E1D1D; font-size: 14px; font-weight: 600;")
                                      : QStringLiteral("color: #4B5563; font-size: 12px;"));
    return label;
}
