/*
 * Lays out one line holding a spinner, a placeholder, a dropdown and a settings button, and
 * switches between them by visibility. All four are created in the constructor, and showPrinters()
 * can be called again whenever the printers or their state change.
 */
#include "image_print/image_print_printer_row.h"

#include "forms/busy_spinner.h"
#include "forms/fade_dropdown.h"
#include "image_print/image_print_look.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

ImagePrintPrinterRow::ImagePrintPrinterRow(std::function<void(const QString &)> choose,
                                           std::function<void()> openSettings, QWidget *parent)
    : QWidget(parent)
{
    setFixedHeight(36);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    _spinner = new BusySpinner(22, 2);
    _placeholder = new QLabel(trKey(QStringLiteral("print_preview_printer_placeholder")));
    _placeholder->setStyleSheet(QStringLiteral("background: white; color: #999999; padding: 0 10px;"));
    _placeholder->setFixedHeight(36);
    _dropdown = new FadeDropdown({}, {}, std::move(choose), 32);
    _dropdown->setObjectName(QStringLiteral("imagePrintPrinter"));
    _settingsLink = new QPushButton(trKey(QStringLiteral("printer_settings_link")));
    _settingsLink->setObjectName(QStringLiteral("imagePrintPrinterSettings"));
    _settingsLink->setFixedHeight(36);
    // With the row as the context object, the connection ends when the row is destroyed.
    connect(_settingsLink, &QPushButton::clicked, this, std::move(openSettings));
    line->addStretch(0);
    line->addWidget(_spinner, 0, Qt::AlignCenter);
    // The placeholder and the dropdown both have stretch 1 but are not shown together, so the one
    // in view takes the width that the link leaves.
    line->addWidget(_placeholder, 1);
    line->addWidget(_dropdown, 1);
    line->addWidget(_settingsLink);
}

void ImagePrintPrinterRow::showPrinters(bool loading, const QStringList &names, const QString &shownName,
                                        bool settingsReachable)
{
    _spinner->setVisible(loading);
    _placeholder->setVisible(!loading && names.isEmpty());
    _dropdown->setVisible(!loading && !names.isEmpty());
    _settingsLink->setVisible(!loading);
    // The items go in before the value that is to be shown among them. With no names the hidden
    // dropdown keeps its earlier contents.
    if (!names.isEmpty()) {
        _dropdown->setItems(FadeDropdownItem::fromStrings(names));
        _dropdown->setValue(shownName);
    }
    _settingsLink->setEnabled(settingsReachable);
    // A colour set in a style sheet also holds for a disabled button, so the grey text must be
    // chosen here. The border stays blue in both states.
    restyleWhenChanged(_settingsLink, QStringLiteral("QPushButton { background: white; border: 1px solid %1;"
                                                     " border-radius: 4px; padding: 0 10px; color: %2; }")
                                          .arg(brand::css(brand::blue), settingsReachable ? brand::css(brand::blue)
                                                                                          : QStringLiteral("#999999")));
}
