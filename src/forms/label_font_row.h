#pragma once

#include "forms/label_form_values.h"
#include "model/number_entry.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class FadeDropdown;
struct FadeDropdownItem;

// The four label font families (translated captions) and the twelve font sizes, for every font dropdown.
QList<FadeDropdownItem> labelFontFamilyItems();
QList<FadeDropdownItem> labelFontSizeItems();

// Font family and size of a text-like element: the family dropdown in two thirds of the width, the size
// dropdown in the last third. A family is applied only once its font is loaded; a size at once.
class LabelFontRow : public QWidget {
    Q_OBJECT
public:
    // Exactly one of the two is given; the size as its field reads it.
    struct Change {
        std::optional<QString> fontFamily;
        std::optional<NumberEntry> fontSize;
    };
    using OnChanged = std::function<void(const Change &)>;

    LabelFontRow(ElementMapRef element, ElementMapRef styleSource, OnChanged onChanged, QWidget *parent = nullptr);

    // Reads the maps again unless both are the very ones read before.
    void setMaps(ElementMapRef element, ElementMapRef styleSource = {});

    FadeDropdown *familyDropdown() const { return _familyDropdown; }
    FadeDropdown *sizeDropdown() const { return _sizeDropdown; }

    // The family key a stored font key is shown as: the older keys become the listed key laid out in the same
    // family; absent gives "simsun"; other text stays as it is.
    static QString shownFamilyKey(const std::optional<QString> &storedKey);

private:
    void _read();
    void _handleFontChange(std::optional<QString> family, std::optional<QString> size);

    ElementMapRef _element;
    ElementMapRef _styleSource;
    OnChanged _onChanged;
    QString _fontFamily;
    QString _fontSize;
    FadeDropdown *_familyDropdown;
    FadeDropdown *_sizeDropdown;
};
