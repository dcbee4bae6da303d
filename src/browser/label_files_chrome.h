#pragma once

#include <QAbstractButton>
#include <QString>
#include <QWidget>

#include <QList>

#include <functional>
#include <optional>

class PopupLayer;
class QVBoxLayout;

// The empty-state picture of the file browsers, 300 px wide and centred. The views put their own message
// under it.
class LabelFilesNotagsEmpty : public QWidget {
    Q_OBJECT
public:
    static constexpr int pictureWidth = 300;
    explicit LabelFilesNotagsEmpty(QWidget *parent = nullptr);
};

// The floating help button of the file browsers: the help picture, 56 px wide, kept 16 px from the right
// and the bottom of `host`, over its content. The host's view connects `clicked` to the help it was given.
class LabelFilesQaFloatButton : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int side = 56;
    static constexpr int inset = 16;
    explicit LabelFilesQaFloatButton(QWidget *host);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void _place();
};

// The card of the file browsers' dialogs: white with corners of 8 px, and a light grey header 48 px high with
// the semi-bold title and the close icon. The dialog puts its content under the header in `column()`.
class LabelFilesDialogCard : public QWidget {
    Q_OBJECT
public:
    explicit LabelFilesDialogCard(const QString &title, QWidget *parent = nullptr);

    QAbstractButton *closeButton() const { return _close; }
    QVBoxLayout *column() const { return _column; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QAbstractButton *_close;
    QVBoxLayout *_column;
};

// One button of a choice dialog: the result it closes the dialog with (none like a cancel), its text, whether
// it is drawn in the accent colour, and its object name.
struct LabelFilesDialogChoice {
    std::optional<QString> result;
    QString text;
    bool accent = false;
    QString objectName;
};

// The dialog of the file browsers over a barrier of black at 40 %: a white card with the title and a close icon, the
// question, and the choices' buttons at the bottom right in their order; Enter presses the accent one. The card is
// 360 px wide, wider (up to 520 px) when its buttons need it to stand in one row, and as tall as the question's lines
// need; buttons that do not fit in one row stand one above the other, each as wide as the card's inside. `answered`
// hears the result of the button pressed; the close icon, Escape and a click on the barrier answer none. Returns the
// dialog's layer.
PopupLayer *showLabelFilesChoiceDialog(QWidget *context, const QString &title, const QString &question,
                                       const QList<LabelFilesDialogChoice> &choices,
                                       std::function<void(const std::optional<QString> &)> answered);

// The confirmation dialog of the file browsers: over a barrier of black at 40 %, a choice dialog card
// with the title and a close icon, the question, and "cancel" and "ok" at the bottom right ("ok" in the
// accent colour). `answered` hears true for "ok"; "cancel", the close icon, Escape and a click on the
// barrier answer false. Returns the dialog's layer.
PopupLayer *showLabelFilesConfirmDialog(QWidget *context, const QString &title, const QString &question,
                                        std::function<void(bool yes)> answered);
