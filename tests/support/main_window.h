#pragma once

#include "model/label_json.h"

#include <QString>

#include <memory>

class QBDesktopHomePage;
class QWidget;

// Loads the English translations from the build's assets.
void loadEnglishTranslations();
// Closes every label tab and selects the home tab.
void resetTabs();
// The number of open tabs, the home tab included.
int tabCount();
// Writes a label file and returns its path.
QString writeLabelFile(const QString &folder, const QString &name, const QByteArray &content);
// The text of the toast shown over the window, or an empty text.
QString shownToast(QWidget *window);
// A new main window at 1280 × 800, shown and exposed, over the home tab alone; none when it never showed.
std::unique_ptr<QBDesktopHomePage> showFreshMainWindow();
