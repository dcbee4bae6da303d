#pragma once

#include <QStringList>
#include <QWidget>

// One shortcut of the help: the text key of what it does and its key texts in order. A key text is shown
// as it is, except "+" (a plain separator) and the text keys of mouse gestures (shown translated).
struct ShortcutRow {
    const char *textKey;
    QStringList keys;
};

struct ShortcutSection {
    const char *titleKey;
    int labelWidth;
    QList<ShortcutRow> rows;
};

// The editor's shortcuts in the three sections of the help, left to right.
const QList<ShortcutSection> &shortcutSections();

// The key chips of one row, wrapping onto further lines when the width is too small.
class ShortcutKeysView : public QWidget {
    Q_OBJECT
public:
    ShortcutKeysView(const QStringList &keys, QWidget *parent = nullptr);
    // The pieces shown, in order: chips and "+" separators.
    const QStringList &pieces() const { return _pieces; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QRectF> _layout(int width) const;
    QStringList _pieces;
};

// The read-only overlay listing the shortcuts; a click beside the panel or its cross closes it.
class ShortcutHelpDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int fadeMs = 180;
    static void show(QWidget *context);
    explicit ShortcutHelpDialog(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

Q_SIGNALS:
    void closeRequested();
};
