#pragma once

class QPushButton;
class QString;

// A flat text button of the cloud browser with a hand cursor, named `name`.
QPushButton *cloudTextButton(const QString &text, const QString &name);
