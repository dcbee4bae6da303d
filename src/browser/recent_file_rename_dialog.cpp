/*
 * Builds the rename card and turns its signals into one optional text for the caller. The card
 * itself closes nothing: its buttons and the Enter key emit a cancel or confirm request, and
 * show() connects these to the popup layer, which is closed with the trimmed text or with none.
 * The text is read from the field at the moment of confirming, so the caller gets what stands
 * there then.
 */
#include "browser/recent_file_rename_dialog.h"

#include "forms/dimmed_layer.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RecentFileRenameDialog::RecentFileRenameDialog(const QString &title, QWidget *parent)
    : LabelFilesDialogCard(trKey(QStringLiteral("home_recent_menu_rename")), parent)
{
    setObjectName(QStringLiteral("recentFileRenameDialog"));
    // The close icon and the cancel button share one signal, so both end in the same way.
    connect(closeButton(), &QAbstractButton::clicked, this, &RecentFileRenameDialog::cancelRequested);

    _field = new QLineEdit(title);
    _field->setObjectName(QStringLiteral("recentFileRenameField"));
    _field->setPlaceholderText(trKey(QStringLiteral("home_recent_rename_hint")));
    // The toolkit's clear button: a small round grey button with a white cross, shown while there is text.
    _field->setClearButtonEnabled(true);
    _field->setFixedHeight(38);
    _field->setStyleSheet(
        QStringLiteral("QLineEdit { background: %1; border: 1px solid %2; "
                       "border-radius: 6px; padding: 0 8px; font-size: 14px; } "
                       "QLineEdit:focus { border-color: %3; }")
            .arg(brand::css(brand::groundGrey), brand::css(brand::frameGrey), brand::css(brand::blue)));
    // Enter on a blank field, such as two spaces, does nothing and leaves the dialog open, while a
    // click on ok closes it with no text.
    connect(_field, &QLineEdit::returnPressed, this, [this] {
        if (!_field->text().trimmed().isEmpty())
            Q_EMIT confirmRequested();
    });

    _cancel = new QPushButton(trKey(QStringLiteral("cancel")));
    _cancel->setObjectName(QStringLiteral("recentFileRenameCancel"));
    _ok = new QPushButton(trKey(QStringLiteral("ok")));
    _ok->setObjectName(QStringLiteral("recentFileRenameOk"));
    for (QPushButton *button : {_cancel, _ok}) {
        button->setFixedHeight(34);
        button->setCursor(Qt::PointingHandCursor);
        // Enter is meant to pass the blank check above and not to press a button by itself.
        button->setAutoDefault(false);
    }
    _cancel->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid "
                                          "#DCDFE4; border-radius: 6px; padding: 0 18px; font-size: 14px; }")
                               .arg(brand::css(brand::text)));
    _ok->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none; "
                                      "border-radius: 6px; padding: 0 18px; font-size: 14px; }")
                           .arg(brand::css(brand::blue)));
    connect(_cancel, &QAbstractButton::clicked, this, &RecentFileRenameDialog::cancelRequested);
    connect(_ok, &QAbstractButton::clicked, this, &RecentFileRenameDialog::confirmRequested);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    buttons->addWidget(_cancel);
    buttons->addWidget(_ok);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(24);
    body->addWidget(_field);
    body->addLayout(buttons);
    // The field and the buttons were made without a parent; they come into the card through its
    // layout.
    column()->addLayout(body);
}

PopupLayer *RecentFileRenameDialog::show(QWidget *context, const QString &title,
                                         std::function<void(const std::optional<QString> &)> done)
{
    auto *dialog = new RecentFileRenameDialog(title);
    dialog->adjustSize();
    // An area 440 px wide gives min(400, 360) = 360 px; from 480 px on the card keeps its 400 px.
    // The height is worked out again after the width, as it may depend on it.
    const auto fit = [dialog](QSize area) {
        // At least 40 px from the window's left and right edges.
        dialog->setFixedWidth(std::min(cardWidth, area.width() - 80));
        dialog->adjustSize();
    };
    PopupLayer *layer = openCentredDialog(context, dialog, 0.4, std::move(done), fit);
    layer->setAccessibleName(QStringLiteral("rename_dialog"));
    // With the layer as the context object, both connections end when the layer is destroyed.
    connect(dialog, &RecentFileRenameDialog::cancelRequested, layer, [layer] { layer->closeWith(std::nullopt); });
    connect(dialog, &RecentFileRenameDialog::confirmRequested, layer, [layer, dialog] {
        const QString text = dialog->field()->text().trimmed();
        // " Box " is passed on as "Box"; a text of spaces becomes none, which the caller cannot
        // tell from a cancel.
        layer->closeWith(text.isEmpty() ? std::nullopt : std::optional<QString>(text));
    });
    return layer;
}
