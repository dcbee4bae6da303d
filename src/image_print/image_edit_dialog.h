#pragma once

#include "forms/popup_layer.h"

#include <QMargins>
#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QLayout;
class QPushButton;
class QVBoxLayout;

// What the picture-editing dialogs share: a white card with corners rounded 8 centred over the dimmed window,
// a header with the title and a close cross above a 1-pixel divider, the body below it, the filled confirm
// button and a preview on a grey field. The cross, like a click outside, closes without a result.
class ImageEditDialog : public QWidget {
    Q_OBJECT
public:
    QPushButton *confirmButton() const { return _confirm; }
    QAbstractButton *closeButton() const { return _close; }
    PopupLayer *layer() const { return _layer; }

protected:
    // The header's title and cross sizes and the row's margins; a header with a ground of its own has a fixed
    // height and the card's rounded top corners.
    struct HeaderLook {
        int titlePx;
        int crossSize;
        QMargins margins;
        int height = 0;
        std::optional<QRgb> ground = std::nullopt;
    };

    ImageEditDialog(const QString &titleKey, const HeaderLook &look);
    // Shows the dialog over the window of `anyWidget`, at most `largest` and clear of the window's edges.
    void _showOver(QWidget *anyWidget, QSize largest, PopupLayer::Done done);
    // Closes the dialog's layer with `result`; does nothing before it has opened or once it is gone.
    void _closeLayer(const std::optional<QString> &result = std::nullopt);
    // Puts `body` below the divider, taking the rest of the height.
    void _setBody(QLayout *body);
    // The filled confirm button "image_print_edit_confirm"; what a press does is the dialog's own.
    QPushButton *_buildConfirm(const QString &objectName, int height);
    // `preview` on a grey field 16 pixels wider on each side; `ground` is the field's style sheet body.
    static QWidget *_previewOnField(QWidget *preview, const QString &objectName, const QString &ground);

    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *_buildHeader(const QString &titleKey, const HeaderLook &look);

    QPointer<PopupLayer> _layer;
    QVBoxLayout *_column;
    QAbstractButton *_close = nullptr;
    QPushButton *_confirm = nullptr;
};
