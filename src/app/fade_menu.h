#pragma once

#include <QFrame>
#include <QList>

#include <functional>
#include <optional>

// One entry of a FadeMenu: the value it answers with and the text it shows.
struct FadeMenuItem {
    QString value;
    QString label;
};

// The application's popup list: it fades in over 200 ms with its top-left corner at a global
// position, and a press outside it dismisses it.
class FadeMenu : public QFrame {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<QString>)>;

    // Opens the menu; `done` gets the tapped entry's value, or none when the menu is dismissed.
    static FadeMenu *show(QWidget *context, const QList<FadeMenuItem> &items, QPoint globalPosition, Done done,
                          int width = 140, int rowHeight = 36);

protected:
    void hideEvent(QHideEvent *event) override;

private:
    FadeMenu(QWidget *context, const QList<FadeMenuItem> &items, int width, int rowHeight, Done done);

    Done _done;
    std::optional<QString> _chosen;
};
