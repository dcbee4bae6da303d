#pragma once

#include "editor/label_page_commands.h"
#include "platform/observable.h"

#include <QAbstractButton>
#include <QFont>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

// One entry of the add-element column: icon over a caption of at most two lines, light blue while its kind is
// the page's current add kind.
class LabelEditAddEntry : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int entryHeight = 60;

    LabelEditAddEntry(LabelEditAddType kind, const QString &captionKey, const QString &icon, QWidget *parent = nullptr);

    LabelEditAddType kind() const { return _kind; }
    const QString &icon() const { return _icon; }
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return _highlighted; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The caption's lines for the current text, font and width, laid out again only when one of them changed.
    const QStringList &_captionLines(const QFont &caption, int lineWidth);

    LabelEditAddType _kind;
    QString _icon;
    bool _highlighted = false;
    QStringList _lines;
    QString _linesText;
    QFont _linesFont;
    int _linesWidth = -1;
};

// The column at the page's left from which elements are added: text, image, 2-D code, barcode, table, time,
// stickers, shapes (a menu of five) and serial numbers. It hands each chosen entry to the page's add command and
// tells the page the kind chosen last; stickers only select their kind, the page then shows its catalogue.
class LabelEditAddWidgetBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int barWidth = 60;
    static constexpr int shapeMenuWidth = 180;
    static constexpr int shapeRowHeight = 44;

    using OnAddItem = std::function<void(const LabelEditAddItem &)>;
    using OnSelectType = std::function<void(LabelEditAddType)>;

    LabelEditAddWidgetBar(OnAddItem onAddItem, OnSelectType onSelectType,
                          const StateHolder<std::optional<LabelEditAddType>> &selectedType, QWidget *parent = nullptr);

    LabelEditAddEntry *entry(LabelEditAddType kind) const;
    bool isShapeMenuOpen() const { return _shapeMenuOpen; }

    bool _isItemSelected(LabelEditAddType entryKind) const;
    void _showShapeSubmenu();

private:
    void _onEntryTapped(LabelEditAddEntry *entry);
    void _pickImage();
    void _followSelectedType();

    OnAddItem _onAddItem;
    OnSelectType _onSelectType;
    const StateHolder<std::optional<LabelEditAddType>> &_selectedType;
    QList<LabelEditAddEntry *> _entries;
    bool _shapeMenuOpen = false;
};
