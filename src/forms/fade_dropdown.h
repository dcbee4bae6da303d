#pragma once

#include "forms/popup_field.h"
#include "forms/popup_layer.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

// One choice of a FadeDropdown. A `child` maker gives a drawn sample shown instead of the label, in the
// closed field and in the list row (each gets its own).
struct FadeDropdownItem {
    QString value;
    QString label;
    std::function<QWidget *()> child;

    static FadeDropdownItem same(const QString &text) { return {text, text, {}}; }
    static QList<FadeDropdownItem> fromStrings(const QStringList &texts);
};

// The application's single-choice field: a white box showing the current choice and a down chevron; a click (or
// the keys of a popup field) opens the list of all choices right under it (above it where the window has no room
// below), as wide as the box, in the popup layer, its current choice in view and current for the keys. The field
// keeps no value of its own: the owner hears the chosen value (after the list closed, also when it is the current
// one) and sets the new value back.
class FadeDropdown : public PopupField {
    Q_OBJECT
public:
    static constexpr int rowHeight = 36;

    FadeDropdown(const QString &value, const QList<FadeDropdownItem> &items,
                 std::function<void(const QString &)> onChanged, int height, QWidget *parent = nullptr);

    void setValue(const QString &value);
    void setItems(const QList<FadeDropdownItem> &items);
    const QString &value() const { return _value; }
    // The selected item's label, or the value itself when no item has it.
    QString displayLabel() const;
    // That label as the closed field shows it: cut with an ellipsis where the field is too narrow.
    QString shownLabel() const;
    bool isOpen() const { return _open; }
    // The list's layer while it is open.
    PopupLayer *openList() const { return _list; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void openPopup(bool byKeys) override;

private:
    const FadeDropdownItem *_selectedItem() const;
    // Where the closed field writes its label.
    QRect _labelBox() const;
    void _rebuildChild();
    void _openList();

    QString _value;
    QList<FadeDropdownItem> _items;
    std::function<void(const QString &)> _onChanged;
    QWidget *_child = nullptr;
    bool _open = false;
    QPointer<PopupLayer> _list;
};
