/*
 * Draws the closed choice field and runs its list in a popup layer. What is shown follows from
 * _value and _items: _selectedItem looks the value up, and the label, the drawn sample and the
 * list's current row depend on the result. Opening sets _open, builds the rows and returns; the
 * layer's callback later clears _open and hands a chosen value to the owner, whose setValue is
 * what changes the field.
 */
#include "forms/fade_dropdown.h"

#include "forms/fade_anchor.h"
#include "forms/form_icons.h"
#include "forms/popup_layer.h"
#include "forms/popup_list.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QPainter>

namespace {

constexpr int textPx = 12;
constexpr int sidePadding = 10;
constexpr int arrowSize = 12;
const QColor textColour(brand::text);
const QColor openBorder(brand::blue);
const QColor closedBorder(brand::borderGrey);

} // namespace

QList<FadeDropdownItem> FadeDropdownItem::fromStrings(const QStringList &texts)
{
    QList<FadeDropdownItem> items;
    for (const QString &text : texts)
        items.append(same(text));
    return items;
}

FadeDropdown::FadeDropdown(const QString &value, const QList<FadeDropdownItem> &items,
                           std::function<void(const QString &)> onChanged, int height, QWidget *parent)
    : PopupField(parent), _value(value), _items(items), _onChanged(std::move(onChanged))
{
    setFixedHeight(height);
    QFont font = this->font();
    font.setPixelSize(textPx);
    setFont(font);
    _rebuildChild();
}

void FadeDropdown::setValue(const QString &value)
{
    if (_value == value)
        return;
    _value = value;
    _rebuildChild();
    update();
}

void FadeDropdown::setItems(const QList<FadeDropdownItem> &items)
{
    _items = items;
    _rebuildChild();
    update();
}

// The first item wins when several share the value. The pointer leads into _items, so it must not
// be kept across setItems.
const FadeDropdownItem *FadeDropdown::_selectedItem() const
{
    for (const FadeDropdownItem &item : _items) {
        if (item.value == _value)
            return &item;
    }
    return nullptr;
}

QString FadeDropdown::displayLabel() const
{
    const FadeDropdownItem *selected = _selectedItem();
    return selected ? selected->label : _value;
}

// The old sample goes first, so a value without one leaves _child null and the field paints its
// label. The new sample lets the mouse through, so a click on it reaches the field, and it needs
// show() because setParent hides a widget.
void FadeDropdown::_rebuildChild()
{
    delete std::exchange(_child, nullptr);
    const FadeDropdownItem *selected = _selectedItem();
    if (!selected || !selected->child)
        return;
    _child = selected->child();
    _child->setParent(this);
    _child->setAttribute(Qt::WA_TransparentForMouseEvents);
    _child->adjustSize();
    _child->move(sidePadding, (height() - _child->height()) / 2);
    _child->show();
}

// Leaves out both paddings, the arrow and a 4 px gap: a field 140 wide has 140 - 20 - 12 - 4 = 104
// px for the label, which ends at 114, and the arrow starts at 118.
QRect FadeDropdown::_labelBox() const
{
    return QRect(sidePadding, 0, width() - 2 * sidePadding - arrowSize - 4, height());
}

QString FadeDropdown::shownLabel() const
{
    return fontMetrics().elidedText(displayLabel(), Qt::ElideRight, _labelBox().width());
}

void FadeDropdown::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(_open ? openBorder : closedBorder, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    double arrowLeft = width() - sidePadding - arrowSize;
    if (_child) {
        // right() is the last column inside the sample, hence the + 1: a sample 40 wide covers 10
        // to 49, and the arrow starts at 58.
        arrowLeft = _child->geometry().right() + 1 + 8;
    } else {
        painter.setPen(textColour);
        painter.drawText(_labelBox(), Qt::AlignLeft | Qt::AlignVCenter, shownLabel());
    }
    paintFormIcon(painter, FormIcon::ChevronDown, QRectF(arrowLeft, (height() - arrowSize) / 2.0, arrowSize, arrowSize),
                  textColour);
    paintFocusFrame(painter, *this, 4);
}

void FadeDropdown::openPopup(bool)
{
    if (!_open)
        _openList();
}

void FadeDropdown::_openList()
{
    // Measured once: the list stays where the field was when it opened.
    const QRect field(mapTo(window(), QPoint(0, 0)), size());
    _open = true;
    update();
    // The field may be destroyed while its list is open; the callback then does nothing.
    QPointer<FadeDropdown> self(this);
    _list = PopupLayer::open(this, [self](const std::optional<QString> &chosen) {
        if (!self)
            return;
        // Cleared before the owner is told, so its handler already finds the field closed.
        self->_open = false;
        self->update();
        if (chosen && self->_onChanged)
            self->_onChanged(*chosen);
    });
    auto *list = new PopupList(_list);
    list->setObjectName(QStringLiteral("dropdownList"));
    PopupRow::Look look;
    look.textPx = textPx;
    look.leftPadding = sidePadding;
    for (const FadeDropdownItem &item : _items) {
        PopupRow::Look rowLook = look;
        if (!item.child && item.value == _value)
            rowLook.textColour = openBorder;
        auto *row = new PopupRow(item.child ? QString() : item.label, rowLook);
        if (item.child)
            row->setChild(item.child());
        row->setFixedHeight(rowHeight);
        connect(row, &PopupRow::clicked, _list,
                [layer = _list.data(), value = item.value] { layer->closeWith(value); });
        list->addRow(row);
    }
    // Under the field, or above it where there is no room below; a list longer than the room scrolls.
    list->setGeometry(listBesideField(field, QSize(field.width(), list->fullHeight()), _list->area()));
    list->show();
    // Rows were added in the order of _items, so the item's offset from the start of the list is
    // its row number: the third item gives 2. When no item has the value, no row is chosen here.
    if (const FadeDropdownItem *selected = _selectedItem())
        list->setCurrentRow(int(selected - _items.constData()));
    list->setFocus(Qt::PopupFocusReason);
}
