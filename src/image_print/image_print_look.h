#pragma once

#include <QString>

class QLabel;
class QWidget;

// The look shared by the regions of the image print screen.

// Sets a style sheet only when it differs: a new one repolishes the widget and everything inside it, which
// costs a frame on a large card.
void restyleWhenChanged(QWidget *widget, const QString &styleSheet);
// Gives `content` the white rounded card with its soft shadow; returns it.
QWidget *imagePrintCard(QWidget *content, int radius = 8);
// A field's caption, or a section's title.
QLabel *imagePrintCaption(const QString &key, bool sectionTitle = false);
