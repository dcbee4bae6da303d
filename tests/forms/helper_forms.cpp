#include "helper_forms.h"

#include "forms/popup_card.h"
#include "forms/popup_layer.h"

#include <QGraphicsEffect>

#include <QCoreApplication>
#include <QDir>
#include <QtTest>

std::unique_ptr<QWidget> showHostWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    QPalette palette = window->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF6, 0xF7));
    window->setPalette(palette);
    window->setAutoFillBackground(true);
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    window->activateWindow();
    return window;
}

void deliverQueuedEvents()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

QImage grabAndSave(QWidget *window, const QString &name)
{
    const QImage picture = window->grab().toImage();
    const QString folder = qEnvironmentVariable("QEMBRA_SCREENSHOT_DIR", QDir::currentPath());
    picture.save(QDir(folder).filePath(name));
    return picture;
}

bool containsColour(const QImage &picture, const QRect &box, QRgb colour, int tolerance)
{
    const QRect inside = box.intersected(picture.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            if (std::abs(qRed(p) - qRed(colour)) <= tolerance && std::abs(qGreen(p) - qGreen(colour)) <= tolerance &&
                std::abs(qBlue(p) - qBlue(colour)) <= tolerance)
                return true;
        }
    }
    return false;
}

QStringList rowTexts(const QWidget *card)
{
    QStringList texts;
    for (const PopupRow *row : card->findChildren<PopupRow *>())
        texts.append(row->text());
    return texts;
}

void endFadeIn(PopupLayer *layer) { layer->graphicsEffect()->setEnabled(false); }
