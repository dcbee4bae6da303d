#pragma once

#include "model/label_json.h"

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>

class LabelPreviewWidget;
class QBDesktopHomePage;
class QBLabelPage;
class QWidget;

// Loads the English translations from the build's assets.
void loadEnglishTranslations();
// Closes every label tab and selects the home tab.
void resetTabs();
// The number of open tabs, the home tab included.
int tabCount();
// Writes a label file, in a folder made when there is none, and returns its path.
QString writeLabelFile(const QString &folder, const QString &name, const QByteArray &content);
// The text of the toast shown over the window, or an empty text.
QString shownToast(QWidget *window);
// Why the toast shown over the window cannot be read whole, or an empty text when it can: it lies inside the
// window, at most three fifths of its width, over none of `fields` (in the window's coordinates); every line
// lies inside its box; its box is opaque black around the text; a text with blanks breaks only at blanks.
QString unreadableToast(QWidget &window, const QList<QRect> &fields = {});
// Whether a toast is shown over the window and covers no part of `widget`.
bool toastClearOf(QWidget *window, const QWidget *widget);
// A new main window at 1280 × 800, shown and exposed, over the home tab alone; none when it never showed.
std::unique_ptr<QBDesktopHomePage> showFreshMainWindow();
// Opens label files in the window as a start or a hand-over does, and waits until they were read and opened.
bool openLabelFiles(QBDesktopHomePage &window, const QStringList &paths);
// Hands label files over to the window as a second start does, and waits until they were read and opened.
bool handOverLabelFiles(QBDesktopHomePage &window, const QStringList &arguments);
// The window as shown, written beside the test as "<name>.png" for a look by eye.
QImage screenshot(QWidget &window, const QString &name);
// Ends the fades of the window's popup layers at once.
void finishFades(QWidget &window);
// The question of the dialog of choices open over the window ("Save", "Don't save", "Cancel", or "ok" and "cancel");
// empty while none is.
QString askedQuestion(QWidget &window);
// Why the choice dialog open over the window cannot be read whole, or an empty text when it can: every line of its
// question and every button with its whole text lie inside its card, and no two buttons overlap.
QString unreadableChoiceDialog(QWidget &window);
// Clicks the button with this object name in the dialog over the window, once it is there, and waits until the
// dialog has gone; false when any of that fails.
bool answerDialog(QWidget &window, const QString &buttonName);
// The label page of the selected tab; none while the home tab is selected.
QBLabelPage *selectedLabelPage(const QBDesktopHomePage &window);
// The canvas-area point that shows the label box pixel (x, y).
QPoint canvasAreaPoint(const LabelPreviewWidget &canvas, double x, double y);
// Clicks the middle of a stored element map on the canvas, as a user selects it: a selected element's corners
// are its handles (delete, rotate, resize), so a click near one would act on the element instead.
void clickElementMiddle(LabelPreviewWidget &canvas, const Json &element);
