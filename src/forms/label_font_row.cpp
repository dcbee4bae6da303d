/*
 * Two dropdowns show the font family and size of an element, read from the style source when there
 * is one and from the element otherwise. A picked family first waits for its font to be loaded,
 * while a picked size goes on directly; both end in _handleFontChange, which updates the dropdown,
 * reports to the owner and then updates the shared style of the selected element. setMaps brings
 * in other maps and refreshes the dropdowns without a report.
 */
#include "forms/label_font_row.h"

#include "forms/fade_dropdown.h"
#include "forms/form_number_readers.h"
#include "model/label_font_warmup.h"
#include "model/label_fonts.h"
#include "model/selected_element_style_provider.h"
#include "platform/translations.h"

#include <QFuture>
#include <QHBoxLayout>

#include <cmath>

namespace {

constexpr int dropdownHeight = 28;

// shownFamilyKey walks these keys in order, so they have to match the keys in labelFontFamilyItems
// for a mapped key to be one the dropdown offers.
const QStringList &familyKeys()
{
    static const QStringList keys{QStringLiteral("simsun"), QStringLiteral("microsoft_yahei"), QStringLiteral("kaiti"),
                                  QStringLiteral("fangsong")};
    return keys;
}

} // namespace

QList<FadeDropdownItem> labelFontFamilyItems()
{
    return {{QStringLiteral("simsun"), trKey(QStringLiteral("font_family_simsun")), {}},
            {QStringLiteral("microsoft_yahei"), trKey(QStringLiteral("font_family_microsoft_yahei")), {}},
            {QStringLiteral("kaiti"), trKey(QStringLiteral("font_family_kaiti")), {}},
            {QStringLiteral("fangsong"), trKey(QStringLiteral("font_family_fangsong")), {}}};
}

QList<FadeDropdownItem> labelFontSizeItems()
{
    return FadeDropdownItem::fromStrings({QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("12"),
                                          QStringLiteral("14"), QStringLiteral("16"), QStringLiteral("18"),
                                          QStringLiteral("24"), QStringLiteral("30"), QStringLiteral("36"),
                                          QStringLiteral("48"), QStringLiteral("56"), QStringLiteral("72")});
}

QString LabelFontRow::shownFamilyKey(const std::optional<QString> &storedKey)
{
    if (!storedKey)
        return QStringLiteral("simsun");
    if (familyKeys().contains(*storedKey))
        return *storedKey;
    // An older key is one that the painter lays out in the family of a listed key; any other text is a name of its own.
    static const QStringList olderKeys{QStringLiteral("nsimsun"), QStringLiteral("simhei"), QStringLiteral("lisu"),
                                       QStringLiteral("youyuan")};
    // The painter's own mapping decides which listed key stands for an older one. When several
    // listed keys give the same family the first wins; when none does, the stored key is returned
    // unchanged below.
    if (olderKeys.contains(*storedKey)) {
        const auto family = fontFamilyKeyToPainter(storedKey);
        for (const QString &key : familyKeys()) {
            if (fontFamilyKeyToPainter(key) == family)
                return key;
        }
    }
    return *storedKey;
}

LabelFontRow::LabelFontRow(ElementMapRef element, ElementMapRef styleSource, OnChanged onChanged, QWidget *parent)
    : QWidget(parent), _element(std::move(element)), _styleSource(std::move(styleSource)),
      _onChanged(std::move(onChanged))
{
    // The maps are read first because both dropdowns take their starting value from _fontFamily
    // and _fontSize.
    _read();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    _familyDropdown = new FadeDropdown(
        _fontFamily, labelFontFamilyItems(),
        [this](const QString &key) {
            // Passing this as context runs the continuation in the row's thread and drops it if
            // the row is destroyed while the font is loading. The key is copied because the
            // reference may not last that long.
            LabelEditorFontWarmup::instance().ensure(key).then(this, [this, key] { _handleFontChange(key, {}); });
        },
        dropdownHeight, this);
    _sizeDropdown = new FadeDropdown(
        _fontSize, labelFontSizeItems(), [this](const QString &size) { _handleFontChange({}, size); }, dropdownHeight,
        this);
    row->addWidget(_familyDropdown, 2);
    row->addWidget(_sizeDropdown, 1);
}

void LabelFontRow::setMaps(ElementMapRef element, ElementMapRef styleSource)
{
    // Both pointers count: a new style source over the same element can change what is shown.
    if (element.get() == _element.get() && styleSource.get() == _styleSource.get())
        return;
    _element = std::move(element);
    _styleSource = std::move(styleSource);
    const QString family = _fontFamily;
    const QString size = _fontSize;
    _read();
    if (family != _fontFamily)
        _familyDropdown->setValue(_fontFamily);
    if (size != _fontSize)
        _sizeDropdown->setValue(_fontSize);
}

void LabelFontRow::_read()
{
    // A style source replaces the element for both values. A key it lacks gives the default, not
    // the element's value: without fontSize the row shows 14. A stored size of 13.5 is also shown
    // as 14, as the dropdown works with whole numbers.
    const Json &source = _styleSource ? *_styleSource : *_element;
    _fontFamily = shownFamilyKey(formOptionalText(source, "fontFamily"));
    _fontSize = shownWholeNumber(formNumber(source, "fontSize", 14));
}

// An empty optional means that this half did not change; its dropdown is left alone and the owner
// receives it as empty too.
void LabelFontRow::_handleFontChange(std::optional<QString> family, std::optional<QString> size)
{
    if (family) {
        _fontFamily = *family;
        _familyDropdown->setValue(_fontFamily);
    }
    if (size) {
        _fontSize = *size;
        _sizeDropdown->setValue(_fontSize);
    }
    // The dropdown delivers the size as text, so it is parsed here for the owner, while the style
    // provider below gets the text itself.
    if (_onChanged)
        _onChanged({family, size ? std::optional<NumberEntry>(readDecimalEntry(*size)) : std::nullopt});
    selectedElementStyleProvider().read()->updateFont(family, size);
}
