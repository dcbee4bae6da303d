/*
 * Drives the main window as a user would and reads back what it shows. A test starts with
 * showFreshMainWindow, which empties the tab list first because that list lives in a shared
 * provider and outlasts a window; it then opens files, answers dialogs or clicks on the canvas.
 * Toasts and dialogs are looked up in the live widgets at each call. The two "unreadable" checks
 * return the first failure as text, so a test that compares with an empty string also prints the
 * reason.
 */
#include "main_window.h"

#include "app/launch_args.h"
#include "app/qb_desktop_home_page.h"
#include "canvas/label_preview_widget.h"
#include "editor/qb_label_page.h"
#include "forms/popup_layer.h"
#include "model/home_provider.h"
#include "platform/toast.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QWidget>
#include <QtDebug>

#include <algorithm>

void loadEnglishTranslations()
{
    Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                  QStringLiteral("en"));
}

void resetTabs()
{
    HomePageViewModel &tabs = *homePageViewModelProvider().read();
    // Walks a copy, since removePage changes the list being walked.
    for (const PageItemModel &tab : QList<PageItemModel>(tabs.value()))
        tabs.removePage(tab.id);
    tabs.selectPage(PageItemModel::homeId);
}

int tabCount()
{
    return int(homePageViewModelProvider().read()->value().size());
}

QString writeLabelFile(const QString &folder, const QString &name, const QByteArray &content)
{
    QDir().mkpath(folder);
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QString shownToast(QWidget *window)
{
    const Toast *toast = window->findChild<Toast *>();
    return toast ? toast->text() : QString();
}

QString unreadableToast(QWidget &window, const QList<QRect> &fields)
{
    const Toast *toast = window.findChild<Toast *>();
    if (!toast || !toast->isVisible())
        return QStringLiteral("no toast");
    const QRect box = toast->geometry();
    if (!window.rect().contains(box))
        return QStringLiteral("the box leaves the window");
    // In whole pixels: a window 1280 wide allows a box of up to 768.
    if (box.width() > window.width() * 3 / 5)
        return QStringLiteral("the box is wider than three fifths of the window");
    for (const QRect &field : fields) {
        if (field.intersects(box))
            return QStringLiteral("the box covers a field");
    }
    const QList<QRectF> lines = toast->lineRects();
    for (const QRectF &line : lines) {
        // The line rectangles are in the toast's own coordinates, hence rect() here and not the
        // geometry used above.
        if (!QRectF(toast->rect()).contains(line))
            return QStringLiteral("a line leaves the box");
    }
    const QStringList texts = toast->lineTexts();
    // A text without blanks, such as a Chinese one, may break anywhere and skips this check. The
    // last line is left out because no break follows it.
    if (toast->text().contains(QLatin1Char(' '))) {
        for (qsizetype i = 0; i + 1 < texts.size(); ++i) {
            if (!texts[i].endsWith(QLatin1Char(' ')) && !texts[i].endsWith(QChar::LineSeparator))
                return QStringLiteral("a line breaks inside a word: ") + texts[i];
        }
    }
    // The margin around the text, as shown: black whatever lies behind.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    const QImage shown = window.grab().toImage();
    const int middle = box.center().y();
    // Four samples just inside the edges, 6 px from the left and right and 3 px from the top and
    // bottom, where the padding lies and no glyph should.
    for (const QPoint at : {QPoint(box.left() + 6, middle), QPoint(box.right() - 6, middle),
                            QPoint(box.center().x(), box.top() + 3), QPoint(box.center().x(), box.bottom() - 3)}) {
        // The mask drops the alpha byte: 0xff000000 passes, while 0xff010101 already counts as
        // letting something through.
        if ((shown.pixel(at) & 0xFFFFFF) != 0)
            return QStringLiteral("the box lets through %1 at %2,%3")
                .arg(shown.pixel(at), 0, 16)
                .arg(at.x())
                .arg(at.y());
    }
    return {};
}

bool toastClearOf(QWidget *window, const QWidget *widget)
{
    const Toast *toast = window->findChild<Toast *>();
    // The toast's geometry is in its parent's coordinates, so the widget, which may be nested
    // deeper, is mapped to the window before the two are compared.
    return toast && !toast->geometry().intersects(QRect(widget->mapTo(window, QPoint(0, 0)), widget->size()));
}

std::unique_ptr<QBDesktopHomePage> showFreshMainWindow()
{
    resetTabs();
    auto window = std::make_unique<QBDesktopHomePage>();
    window->resize(1280, 800);
    window->show();
    // Focus moves, and the shortcuts that follow it, only reach an active window on a real X server.
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get()) || !QTest::qWaitForWindowActive(window.get()))
        return nullptr;
    return window;
}

bool openLabelFiles(QBDesktopHomePage &window, const QStringList &paths)
{
    // The spy exists before the call, so a signal sent during it is recorded. Waiting alone would
    // miss that one and run into the 10 second limit.
    QSignalSpy opened(&window, &QBDesktopHomePage::filesOpened);
    window.openFilesByPaths(paths);
    return !opened.isEmpty() || opened.wait(10'000);
}

bool handOverLabelFiles(QBDesktopHomePage &window, const QStringList &arguments)
{
    QSignalSpy opened(&window, &QBDesktopHomePage::filesOpened);
    // Goes through the program's hand-over channel instead of calling the window, so the window
    // has to be listening for it already.
    publishHandedOverLabelPaths(arguments);
    return !opened.isEmpty() || opened.wait(10'000);
}

QImage screenshot(QWidget &window, const QString &name)
{
    // What was asked for before (a redraw queued by an answer, the layouts it asks for) is done first, as the
    // event loop would before painting.
    QCoreApplication::sendPostedEvents();
    const QImage picture = window.grab().toImage();
    const QString path = QDir(QCoreApplication::applicationDirPath()).filePath(name + QStringLiteral(".png"));
    if (picture.save(path))
        qInfo().noquote() << "screenshot written to" << path;
    return picture;
}

void finishFades(QWidget &window)
{
    const QList<QPropertyAnimation *> fades = window.findChildren<QPropertyAnimation *>();
    for (QPropertyAnimation *fade : fades) {
        // Jumping to the end time sets the final opacity and lets the animation finish by itself;
        // stopping it would leave the widget half faded. Animations of other properties and those
        // not running are left alone.
        if (fade->state() == QAbstractAnimation::Running && fade->propertyName() == "opacity")
            fade->setCurrentTime(fade->totalDuration());
    }
}

QString askedQuestion(QWidget &window)
{
    PopupLayer *layer = PopupLayer::openLayerOver(&window);
    QLabel *question = layer ? layer->findChild<QLabel *>(QStringLiteral("labelFilesConfirmQuestion")) : nullptr;
    // As read: without the invisible joiners that keep Chinese words whole.
    return question ? question->text().remove(QChar(0x2060)) : QString();
}

QString unreadableChoiceDialog(QWidget &window)
{
    PopupLayer *layer = PopupLayer::openLayerOver(&window);
    QWidget *card = layer ? layer->findChild<QWidget *>(QStringLiteral("labelFilesConfirmDialog")) : nullptr;
    auto *question = card ? card->findChild<QLabel *>(QStringLiteral("labelFilesConfirmQuestion")) : nullptr;
    if (!question)
        return QStringLiteral("no choice dialog is open");
    // Maps the part to the card's coordinates first, so it also works for widgets nested in
    // layouts or containers inside the card.
    const auto inCard = [card](const QWidget *part) {
        return card->rect().contains(QRect(part->mapTo(card, QPoint(0, 0)), part->size()));
    };
    if (!inCard(question))
        return QStringLiteral("the question reaches past the card");
    // A wrapped label can be given less height than its lines take at its width, which cuts text
    // off although the label itself lies inside the card.
    if (question->height() < question->heightForWidth(question->width()))
        return QStringLiteral("the question's lines need %1 px, it has %2")
            .arg(question->heightForWidth(question->width()))
            .arg(question->height());
    QList<QRect> placed;
    for (const QPushButton *button : card->findChildren<QPushButton *>()) {
        if (!button->isVisible() || !inCard(button))
            return QStringLiteral("\"%1\" lies outside the card").arg(button->text());
        // The style sheet's padding around the text counts in the size it asks for.
        if (button->width() < button->sizeHint().width())
            return QStringLiteral("\"%1\" needs %2 px, it has %3")
                .arg(button->text())
                .arg(button->sizeHint().width())
                .arg(button->width());
        const QRect box(button->mapTo(card, QPoint(0, 0)), button->size());
        // Each button is compared with those placed before it, which covers every pair once. Boxes
        // that merely touch pass: one spanning x 0 to 99 does not intersect one that begins at
        // 100.
        if (std::any_of(placed.begin(), placed.end(), [&](const QRect &other) { return other.intersects(box); }))
            return QStringLiteral("\"%1\" overlaps another button").arg(button->text());
        placed << box;
    }
    return {};
}

bool answerDialog(QWidget &window, const QString &buttonName)
{
    if (!QTest::qWaitFor([&] { return PopupLayer::openLayerOver(&window) != nullptr; }))
        return false;
    // The guarded pointer turns null when the layer is deleted, which is what the final wait looks
    // for; a plain pointer would dangle there.
    const QPointer<PopupLayer> layer = PopupLayer::openLayerOver(&window);
    // Ends the opening fade so that the click meets the dialog in its final state.
    finishFades(window);
    auto *button = layer->findChild<QAbstractButton *>(buttonName);
    if (!button || !button->isVisible())
        return false;
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    // Gone once it has faded out, after its answer was taken.
    return QTest::qWaitFor([&] { return layer.isNull(); });
}

QBLabelPage *selectedLabelPage(const QBDesktopHomePage &window)
{
    return qobject_cast<QBLabelPage *>(window.pageStack()->currentWidget());
}

QPoint canvasAreaPoint(const LabelPreviewWidget &canvas, double x, double y)
{
    const CanvasViewGeometry geometry = canvas.geometry();
    // Two conversions in a row, from box pixels to the inner canvas and from there to the widget's
    // area, then rounding to whole pixels for the mouse event.
    return geometry.innerToArea(geometry.boxToInner(QPointF(x, y))).toPoint();
}

void clickElementMiddle(LabelPreviewWidget &canvas, const Json &element)
{
    // The element needs numeric x, y, width and height: x 10 and width 40 put the click at 30 in
    // box pixels, before canvasAreaPoint converts it.
    QTest::mouseClick(&canvas.canvasArea(), Qt::LeftButton, {},
                      canvasAreaPoint(canvas, element["x"].get<double>() + element["width"].get<double>() / 2,
                                      element["y"].get<double>() + element["height"].get<double>() / 2));
}
