/*
 * Builds the column of print settings, scrolling above a Print button that stays in place, and
 * reports choices through handlers given at construction. Printer, orientation, page layout and
 * scale go out to those handlers, while density and speed are kept in the panel, and copies and
 * offsets stay as text in their fields. In the other direction, showPrinters and showCustomScale
 * bring the printer field and the slider in line with the caller's state. The handlers must be
 * complete before construction, since the printer dropdown is handed its own while the panel is
 * being built.
 */
#include "print/label_print_settings_panel.h"

#include "forms/fade_dropdown.h"
#include "forms/pixel_text.h"
#include "platform/toast.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

const QColor kAccent(0x06, 0x70, 0xE8);
// A slider holds whole numbers only, so a scale of 1.15 is position 115.
constexpr int kSliderSteps = 100; // slider positions per unit of content scale

QLabel *caption(const QString &key)
{
    auto *label = new QLabel(trKey(key));
    label->setFont(pixelFont(12));
    label->setStyleSheet(QStringLiteral("color: #333;"));
    return label;
}

QLineEdit *smallField(const QString &name, const QString &text)
{
    auto *field = new QLineEdit(text);
    field->setObjectName(name);
    field->setFixedHeight(30);
    // The hint only steers on-screen keyboards. Other text can still be typed, so whoever reads
    // the field has to parse it.
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    field->setMinimumWidth(30);
    field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #DCDFE6; border-radius: 5px;"
                                        " padding: 0 6px; } QLineEdit:focus { border-color: %1; }")
                             .arg(kAccent.name()));
    return field;
}

// Children side by side (equal shares) or one under the other.
QWidget *box(QBoxLayout::Direction direction, std::initializer_list<QWidget *> children, int spacing)
{
    // The children arrive without a parent and become the holder's when they are added to its
    // layout, so deleting the holder deletes them too.
    auto *holder = new QWidget;
    auto *layout = new QBoxLayout(direction, holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *child : children)
        layout->addWidget(child, direction == QBoxLayout::LeftToRight ? 1 : 0);
    return holder;
}

QWidget *column(std::initializer_list<QWidget *> children)
{
    return box(QBoxLayout::TopToBottom, children, 6);
}

QWidget *row(std::initializer_list<QWidget *> children, int spacing = 8)
{
    return box(QBoxLayout::LeftToRight, children, spacing);
}

// A caption over its field.
QWidget *captioned(const QString &key, QWidget *field)
{
    return column({caption(key), field});
}

QList<FadeDropdownItem> levelItems()
{
    return FadeDropdownItem::fromStrings(
        {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
}

// Two choices in one track, the first checked; `onChanged` hears the index of the one clicked.
QWidget *twoChoices(const QString &first, const QString &second, QAbstractButton **buttons,
                    std::function<void(int)> onChanged)
{
    // The caller's array is filled here and read again at each click, because the click handler
    // keeps the pointer and not the buttons. The array must therefore outlive the shell; the panel
    // passes its own members.
    auto *shell = new QWidget;
    shell->setFixedHeight(30);
    shell->setObjectName(QStringLiteral("seg2"));
    shell->setAttribute(Qt::WA_StyledBackground);
    shell->setStyleSheet(
        QStringLiteral("#seg2 { background: #F0F2F5; border-radius: 5px; }"
                       "QPushButton { border: none; border-radius: 4px; color: #555; background: transparent; }"
                       "QPushButton:checked { background: white; color: %1; }"
                       "QPushButton:focus { border: 2px solid %1; }")
            .arg(kAccent.name()));
    auto *layout = new QHBoxLayout(shell);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    const QString keys[2] = {first, second};
    for (int choice = 0; choice < 2; ++choice) {
        auto *button = new QPushButton(trKey(keys[choice]), shell);
        button->setObjectName(keys[choice]);
        button->setCheckable(true);
        // The first choice is checked without telling onChanged, so the owner has to start at
        // index 0 as well, as the dialog does for orientation and page layout.
        button->setChecked(choice == 0);
        button->setFont(pixelFont(12));
        button->setMinimumWidth(0);
        // Ignoring the captions' widths lets the equal stretch give both halves the same width,
        // even when one translation is much longer.
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
        // Print stays the main button while a half has the focus; Enter or Space chooses the focused half (the
        // dialog hands Enter to the focused button).
        button->setAutoDefault(false);
        layout->addWidget(button, 1);
        buttons[choice] = button;
    }
    // The half pressed is the one checked. No button group: Qt leaves only the checked button of a group a Tab stop,
    // and each half is one here.
    for (int choice = 0; choice < 2; ++choice) {
        QObject::connect(buttons[choice], &QAbstractButton::clicked, shell, [buttons, choice, onChanged] {
            // Qt flips a checkable button before it sends clicked, so pressing the half already
            // chosen would leave neither checked. Setting both puts that right, and setChecked
            // sends no clicked, so this does not call itself. onChanged runs on such a repeated
            // press too.
            buttons[0]->setChecked(choice == 0);
            buttons[1]->setChecked(choice == 1);
            onChanged(choice);
        });
    }
    return shell;
}

} // namespace

LabelPrintSettingsPanel::LabelPrintSettingsPanel(Handlers handlers, QWidget *parent)
    : QWidget(parent), _handlers(std::move(handlers))
{
    setFixedWidth(302);
    setObjectName(QStringLiteral("print_settings_side"));
    // A subclass of QWidget does not paint a style sheet background by itself; this attribute
    // makes it do so.
    setAttribute(Qt::WA_StyledBackground);
    // The rounded corner follows the dialog's corner radius of 10, since the panel fills the
    // window's lower left. The selector by object name keeps the background and radius from
    // spreading to the child widgets.
    setStyleSheet(QStringLiteral("#print_settings_side { background: white; border-bottom-left-radius: 10px; }"));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("print_settings_panel"));
    content->setStyleSheet(QStringLiteral("#print_settings_panel { background: white; }"));
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(16, 14, 16, 8);
    layout->setSpacing(12);
    auto *heading = new QLabel(trKey(QStringLiteral("print_settings")));
    heading->setFont(pixelFont(14, true));
    layout->addWidget(heading);
    layout->addWidget(captioned(QStringLiteral("print_settings_printer"), _buildPrinterRow()));
    layout->addWidget(_buildLevelsAndCopies());
    _buildLayoutChoices(layout);
    layout->addWidget(_buildOffsets());
    // Takes up the spare height, so the settings stay together at the top in a tall window.
    layout->addStretch(1);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 16);
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the scrolling area. With the horizontal bar off, the fields
    // have to shrink to fit, which is why many of them ignore their preferred width.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab goes to the settings in it, never to the scrolling area itself; it scrolls the one focused into view.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(content);
    outer->addWidget(scroll, 1);
    _confirm = new QPushButton(trKey(QStringLiteral("print_confirm")), this);
    _confirm->setObjectName(QStringLiteral("print_confirm"));
    // Centred in the panel's 302 pixels, a width of 270 leaves 16 on either side, in line with the
    // margins of the settings above.
    _confirm->setFixedSize(270, 32);
    _confirm->setCursor(Qt::PointingHandCursor);
    _confirm->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 5px; }"
                       "QPushButton:focus { border: 2px solid #03408A; }"
                       "QPushButton:disabled { background: #8DB8F2; }")
            .arg(kAccent.name()));
    // The dialog's main button: Enter presses it from a field and when it has the focus.
    _confirm->setDefault(true);
    // The handler is looked up in the panel at each press, not copied into the connection.
    connect(_confirm, &QPushButton::clicked, this, [this] { _handlers.confirm(); });
    outer->addWidget(_confirm, 0, Qt::AlignHCenter);
}

QWidget *LabelPrintSettingsPanel::_buildPrinterRow()
{
    auto *box = new QWidget;
    auto *layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    // The order of the two pages matters: showPrinters selects the placeholder as index 0 and the
    // dropdown as index 1.
    _printerField = new QStackedWidget(box);
    auto *placeholder = new QLabel(trKey(QStringLiteral("print_preview_printer_placeholder")), _printerField);
    placeholder->setFixedHeight(30);
    placeholder->setStyleSheet(
        QStringLiteral("QLabel { background: white; border: 1px solid #DCDFE6; border-radius: 5px;"
                       " padding: 0 8px; color: #999; }"));
    // A layout inside the label puts the spinner at its right end, on top of the same box that
    // shows the placeholder text. The stretch before it pushes it there.
    auto *placeholderRow = new QHBoxLayout(placeholder);
    placeholderRow->setContentsMargins(0, 0, 8, 0);
    placeholderRow->addStretch(1);
    auto *spinner = new QProgressBar(placeholder);
    spinner->setObjectName(QStringLiteral("print_printers_loading"));
    // An empty range turns the progress bar into a busy indicator without an amount.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(36, 4);
    placeholderRow->addWidget(spinner, 0, Qt::AlignVCenter);
    _printersSpinner = spinner;
    _printerField->addWidget(placeholder);
    // It starts with no items and no value; showPrinters fills it once printers are known.
    _printerDropdown = new FadeDropdown(QString(), {}, _handlers.choosePrinter, 30, _printerField);
    _printerDropdown->setObjectName(QStringLiteral("print_printer_dropdown"));
    _printerField->addWidget(_printerDropdown);
    _printerField->setFixedHeight(30);
    // Without this a long printer name could ask for more width than the fixed panel has, at the
    // cost of the settings link beside it.
    _printerField->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    layout->addWidget(_printerField, 1);
    auto *link = new QPushButton(trKey(QStringLiteral("printer_settings_link")), box);
    link->setObjectName(QStringLiteral("printer_settings_link"));
    link->setFlat(true);
    link->setFont(pixelFont(12));
    link->setCursor(Qt::PointingHandCursor);
    // Padding round the caption: the focus ring lies along the button's edges, clear of the letters.
    link->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; border-radius: 4px; padding: 3px 6px; }"
                                       "QPushButton:focus { background: rgba(6, 112, 232, 30); }"
                                       "QPushButton:disabled { color: #AAA; }")
                            .arg(kAccent.name()));
    // Print stays the main button while the link has the focus; Enter on the link opens the settings.
    link->setAutoDefault(false);
    connect(link, &QPushButton::clicked, this, [this] { _handlers.openPrinterSettings(); });
    layout->addWidget(link);
    _printerSettingsLink = link;
    return box;
}

QWidget *LabelPrintSettingsPanel::_buildLevelsAndCopies()
{
    // The dropdown is taken by reference because its pointer is not yet set when the callback is
    // made: the callback is an argument of the very constructor whose result is stored there. Both
    // references point at members of the panel, so they stay valid as long as its dropdowns do.
    const auto storeLevel = [](QString &target, FadeDropdown *&dropdown) {
        return [&target, &dropdown](const QString &value) {
            // An empty value leaves the level chosen before in place, both stored and shown.
            if (value.isEmpty())
                return;
            target = value;
            dropdown->setValue(value);
        };
    };
    _densityDropdown = new FadeDropdown(_density, levelItems(), storeLevel(_density, _densityDropdown), 30);
    _densityDropdown->setObjectName(QStringLiteral("print_density"));
    _speedDropdown = new FadeDropdown(_speed, levelItems(), storeLevel(_speed, _speedDropdown), 30);
    _speedDropdown->setObjectName(QStringLiteral("print_speed"));
    // With preferred widths ignored, the dropdowns take their share of the row whatever they show.
    for (FadeDropdown *dropdown : {_densityDropdown, _speedDropdown})
        dropdown->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    _copies = smallField(QStringLiteral("print_copies"), QStringLiteral("1"));
    // Fewer than one copy is refused where it is typed: the field takes the one copy back, and says so.
    connect(_copies, &QLineEdit::editingFinished, this, [this] {
        bool whole = false;
        // Both "0" and " -3 " parse and are replaced by 1. Empty text, letters, "2.5" or a number
        // too large for the type do not parse and stay as typed.
        const qlonglong typed = _copies->text().trimmed().toLongLong(&whole);
        if (!whole || typed >= 1)
            return;
        // Setting the text from code does not send editingFinished, so this handler is not entered
        // again.
        _copies->setText(QStringLiteral("1"));
        Toast::showOver(_copies, trKey(QStringLiteral("print_copies_at_least_one")));
    });
    return row({captioned(QStringLiteral("print_density"), _densityDropdown),
                captioned(QStringLiteral("print_speed"), _speedDropdown),
                captioned(QStringLiteral("print_copies"), _copies)});
}

void LabelPrintSettingsPanel::_buildLayoutChoices(QVBoxLayout *layout)
{
    // Each pair hands its button array to twoChoices, which fills it for the panel's button
    // getters. The index passed on is 0 for the first key and 1 for the second.
    layout->addWidget(
        captioned(QStringLiteral("print_orientation"),
                  twoChoices(QStringLiteral("orientation_portrait"), QStringLiteral("orientation_landscape"),
                             _orientationButtons, [this](int orientation) { _handlers.orientation(orientation); })));
    layout->addWidget(captioned(QStringLiteral("page_layout"),
                                twoChoices(QStringLiteral("layout_adaptive"), QStringLiteral("layout_custom"),
                                           _layoutButtons, [this](int chosen) { _handlers.pageLayout(chosen); })));
    _scaleSlider = new QSlider(Qt::Horizontal);
    _scaleSlider->setObjectName(QStringLiteral("custom_element_scale"));
    // Positions 30 to 200 stand for scales from 0.3 to 2.0.
    _scaleSlider->setRange(qRound(0.3 * kSliderSteps), 2 * kSliderSteps);
    // Set before the connection is made, so building the panel reports no change. The position
    // means a scale of 1.0, which is also what the dialog starts with.
    _scaleSlider->setValue(kSliderSteps);
    connect(_scaleSlider, &QSlider::valueChanged, this,
            [this](int position) { _handlers.customScale(double(position) / kSliderSteps); });
    // Hidden to match the adaptive layout, which is the one checked at the start; showCustomScale
    // brings it up.
    _scaleSlider->setVisible(false);
    layout->addWidget(_scaleSlider);
}

QWidget *LabelPrintSettingsPanel::_buildOffsets()
{
    // The field gets the row's stretch and the unit is added without any, so the number takes the
    // width and "mm" only what it needs.
    const auto mmField = [](QLineEdit *field) {
        auto *box = row({field}, 4);
        auto *unit = new QLabel(QStringLiteral("mm"), box);
        unit->setFont(pixelFont(12));
        box->layout()->addWidget(unit);
        return box;
    };
    _hOffset = smallField(QStringLiteral("horizontal_offset"), QStringLiteral("0"));
    _vOffset = smallField(QStringLiteral("vertical_offset"), QStringLiteral("0"));
    return row({captioned(QStringLiteral("horizontal_offset"), mmField(_hOffset)),
                captioned(QStringLiteral("vertical_offset"), mmField(_vOffset))});
}

void LabelPrintSettingsPanel::showPrinters(bool loading, const QList<PrinterRecord> &printers, const QString &shownName,
                                           bool settingsReachable)
{
    // The list decides the page, not the loading flag. An empty list shows the placeholder even
    // after loading has ended, then without its spinner. Printers already known stay selectable
    // during another load, and the spinner is out of sight because it belongs to the placeholder
    // page.
    _printerField->setCurrentIndex(printers.isEmpty() ? 0 : 1);
    _printersSpinner->setVisible(loading);
    // The items are rebuilt in full on each call and carry only the names, so a choice comes back
    // as a name that the owner has to match to its record.
    QList<FadeDropdownItem> items;
    for (const PrinterRecord &printer : printers)
        items.append(FadeDropdownItem::same(printer.name));
    _printerDropdown->setItems(items);
    _printerDropdown->setValue(shownName);
    _printerSettingsLink->setEnabled(settingsReachable);
}

void LabelPrintSettingsPanel::showCustomScale(bool shown)
{
    // Hiding the slider keeps its position, so the scale chosen before is there again when it is
    // shown.
    _scaleSlider->setVisible(shown);
}
