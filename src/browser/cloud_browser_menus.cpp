#include "browser/cloud_browser_menus.h"

#include "browser/cloud_browser_state.h"
#include "browser/cloud_text_button.h"
#include "forms/fade_menu.h"
#include "model/label_size_presets.h"
#include "platform/translations.h"

#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

void CloudBrowserMenus::showLabelMenu(const CloudLabelItem &item, QPoint globalPos)
{
    const QList<CloudLabelItem> targets = _state.selection().labelMenuTargets(item);
    const QList<FadeMenuItem> entries = {
        {QStringLiteral("open"), trKey(QStringLiteral("home_recent_menu_open"))},
        {QStringLiteral("copy"), trKey(QStringLiteral("copy"))},
        {QStringLiteral("cut"), trKey(QStringLiteral("cut"))},
        {QStringLiteral("delete"), trKey(QStringLiteral("home_recent_menu_delete_record")), true},
    };
    QPointer<CloudBrowserState> state(&_state);
    FadeMenu::show(_page, entries, _page->window()->mapFromGlobal(globalPos),
                   [state, targets](const std::optional<QString> &value) {
                       if (state && value)
                           state->labelMenuAction(*value, targets);
                   });
}

void CloudBrowserMenus::showFolderMenu(const LocalFolderEntry &entry, QPoint globalPos)
{
    static const QHash<QString, std::pair<const char *, bool>> labels = {
        {QStringLiteral("open"), {"label_open", false}},
        {QStringLiteral("rename"), {"home_recent_menu_rename", false}},
        {QStringLiteral("copy"), {"copy", false}},
        {QStringLiteral("cut"), {"cut", false}},
        {QStringLiteral("pasteInto"), {"mycloud_paste", false}},
        {QStringLiteral("delete"), {"delete", true}},
    };
    QList<FadeMenuItem> entries;
    for (const QString &value : _state.folderMenuValues(entry))
        entries << FadeMenuItem{value, trKey(QString::fromLatin1(labels.value(value).first)),
                                labels.value(value).second};
    QPointer<CloudBrowserState> state(&_state);
    FadeMenu::show(
        _page, entries, _page->window()->mapFromGlobal(globalPos),
        [state, entry](const std::optional<QString> &value) {
            if (state && value)
                state->folderMenuAction(entry, *value);
        },
        FadeMenu::defaultItemHeight, 150);
}

void CloudBrowserMenus::showBlankMenu(QPoint globalPos)
{
    QList<FadeMenuItem> entries;
    for (const QString &value : _state.blankMenuValues())
        entries << FadeMenuItem{value, value == QLatin1String("paste") ? trKey(QStringLiteral("mycloud_paste"))
                                                                       : trKey(QStringLiteral("mycloud_new_folder"))};
    QPointer<CloudBrowserState> state(&_state);
    FadeMenu::show(
        _page, entries, _page->window()->mapFromGlobal(globalPos),
        [state](const std::optional<QString> &value) {
            if (state && value)
                state->blankMenuAction(*value);
        },
        FadeMenu::defaultItemHeight, 160);
}

void CloudBrowserMenus::showSortMenu(QWidget *icon)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 4);
    CloudBrowserListing *listing = &_state.listing();
    auto addRow = [listing, column](const QString &name, const QString &text, bool titleAxis) {
        auto *row = cloudTextButton(QString(), name);
        row->setFixedHeight(34);
        auto refresh = [listing, row, text, titleAxis] {
            const CloudLabelSortDir dir = titleAxis ? listing->sortState().title : listing->sortState().size;
            row->setText(text
                         + (dir == CloudLabelSortDir::asc    ? QStringLiteral("  ↑")
                            : dir == CloudLabelSortDir::desc ? QStringLiteral("  ↓")
                                                             : QString()));
        };
        refresh();
        QObject::connect(row, &QPushButton::clicked, listing, [listing, titleAxis, refresh] {
            listing->setSortState(titleAxis ? listing->sortState().cycleTitle() : listing->sortState().cycleSize());
            refresh();
        });
        column->addWidget(row);
    };
    addRow(QStringLiteral("cloudSortName"), trKey(QStringLiteral("cloud_sort_name")), true);
    addRow(QStringLiteral("cloudSortSize"), trKey(QStringLiteral("cloud_sort_size")), false);
    FadeMenu::showWithCustomBody(FadeMenu::buildMenuShell(rows, 78), _page, _under(icon));
}

void CloudBrowserMenus::showFilterMenu(QWidget *icon)
{
    auto *rows = new QWidget;
    auto *column = new QVBoxLayout(rows);
    column->setContentsMargins(0, 4, 0, 4);
    CloudBrowserListing *listing = &_state.listing();
    for (const QString &preset : labelSizePresets()) {
        auto *row = cloudTextButton(QString(), QStringLiteral("cloudFilter_") + preset);
        row->setFixedHeight(36);
        auto refresh = [listing, row, preset] {
            row->setText(preset + (listing->sizeFilter().contains(preset) ? QStringLiteral("  ✓") : QString()));
        };
        refresh();
        QObject::connect(row, &QPushButton::clicked, listing, [listing, preset, refresh] {
            listing->toggleSizePreset(preset);
            refresh();
        });
        column->addWidget(row);
    }
    auto *scroll = new QScrollArea;
    scroll->setWidget(rows);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFixedHeight(std::min(420, rows->sizeHint().height()));
    FadeMenu::showWithCustomBody(FadeMenu::buildMenuShell(scroll, 120), _page, _under(icon));
}

QPoint CloudBrowserMenus::_under(QWidget *icon) const
{
    return _page->window()->mapFromGlobal(icon->mapToGlobal(QPoint(0, icon->height() + 4)));
}
