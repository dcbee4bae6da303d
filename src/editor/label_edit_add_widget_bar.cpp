/*
 * Builds the column of add-element entries, paints them and turns a click into an element for the
 * page. A click reaches _onEntryTapped, which adds the element at once, asks for a picture file or
 * opens the shape menu; the last two finish later in callbacks. Results leave through _onAddItem
 * and _onSelectType, with the add coming first where both are called. The highlight does not
 * follow the click itself: it is read from the shared _selectedType holder, so an entry turns blue
 * once the page has put its kind there.
 */
#include "editor/label_edit_add_widget_bar.h"

#include "forms/elided_two_lines.h"
#include "forms/fade_menu.h"
#include "forms/scroll_row.h"
#include "model/label_insert_image_size.h"
#include "platform/assets.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"
#include "services/file_picker_helper.h"

#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Applied above and below each entry, so neighbours stand 8 pixels apart and an entry takes 4 + 60
// + 4 = 68 pixels of the column.
constexpr int entryMargin = 4;
constexpr int entryIconSide = 24;
constexpr int captionPixelSize = 10;
constexpr QRgb highlightColour = 0xFFE8F4FF;

using K = LabelEditAddType;

// `value` is the text the menu hands back for a chosen row, `captionKey` is looked up in the
// translations, and `kind` is what gets added.
struct ShapeChoice {
    const char *value;
    const char *captionKey;
    K kind;
};

// The menu's rows in their order, and also the source for isShapeKind and for turning a menu value
// back into a kind. Values must differ from each other, as the first match is taken.
constexpr ShapeChoice shapeChoices[] = {
    {"line", "label_shape_line", K::shape_line},
    {"rect", "label_shape_rectangle", K::shape_rect},
    {"circle", "label_shape_circle", K::shape_circle},
    {"ellipse", "label_shape_ellipse", K::shape_ellipse},
    {"triangle", "label_shape_triangle", K::shape_triangle},
};

// Tells the kinds offered in the shape menu from all others. K::rect, the kind of the column's
// shape entry, is not in the table and gives false; K::shape_rect gives true.
bool isShapeKind(K kind)
{
    for (const ShapeChoice &choice : shapeChoices) {
        if (choice.kind == kind)
            return true;
    }
    return false;
}

// The drawn icon of a shape choice: a rule, an outlined rectangle, circle or triangle.
QIcon shapeIcon(K kind)
{
    QPixmap picture(40, 40);
    // A new pixmap's contents are undefined until filled; transparent lets the menu's background
    // show around the strokes.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(brand::text), 3));
    switch (kind) {
    case K::shape_line: painter.drawLine(QPointF(6, 20), QPointF(34, 20)); break;
    case K::shape_rect: painter.drawRect(QRectF(7, 10, 26, 20)); break;
    case K::shape_circle: painter.drawEllipse(QRectF(8, 8, 24, 24)); break;
    // Draws the triangle. The ellipse has no case because _showShapeSubmenu gives it a picture
    // file instead; another kind added to shapeChoices needs its own case or its own file.
    default: {
        const QPointF corners[] = {{20, 7}, {34, 32}, {6, 32}};
        painter.drawPolygon(corners, 3);
        break;
    }
    }
    return QIcon(picture);
}

} // namespace

LabelEditAddEntry::LabelEditAddEntry(LabelEditAddType kind, const QString &captionKey, const QString &icon,
                                     QWidget *parent)
    : QAbstractButton(parent), _kind(kind), _icon(icon)
{
    setText(trKey(captionKey));
    // The painted caption may be cut after two lines; the tooltip keeps the whole text readable.
    setToolTip(text());
    setAccessibleName(text());
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    // As wide as the column leaves it: its scroll bar, when shown, takes a little of the width.
    setFixedHeight(entryHeight);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    // Qt repaints a hover widget when the pointer enters or leaves it.
    setAttribute(Qt::WA_Hover);
}

QSize LabelEditAddEntry::sizeHint() const
{
    return {LabelEditAddWidgetBar::barWidth, entryHeight};
}

void LabelEditAddEntry::setHighlighted(bool highlighted)
{
    // _followSelectedType calls this on the whole column at each change, so when the kind goes
    // from text to image just those two entries repaint.
    if (_highlighted == highlighted)
        return;
    _highlighted = highlighted;
    update();
}

// Paints from back to front: highlight, hover or press shade, icon, caption. The shade is
// translucent, so a highlighted entry still shows its blue under the pointer.
void LabelEditAddEntry::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (_highlighted)
        painter.fillRect(rect(), QColor::fromRgba(highlightColour));
    if (isDown() || underMouse())
        painter.fillRect(rect(), QColor(0, 0, 0, isDown() ? 24 : 12));
    const QPixmap picture = assetPixmap(_icon);
    // Centred across the entry: at a width of 60 it starts at x = 18 and covers the rows 8 to 31.
    // The caption is placed from this box, so it stays put even when the picture is missing.
    const QRect iconBox((width() - entryIconSide) / 2, 8, entryIconSide, entryIconSide);
    if (!picture.isNull())
        painter.drawPixmap(iconBox, picture);

    // The caption: centred, at most two lines, the second cut with an ellipsis.
    QFont caption = font();
    caption.setPixelSize(captionPixelSize);
    painter.setFont(caption);
    painter.setPen(QColor(brand::text));
    const QFontMetrics metrics(caption);
    // QRect::bottom() is the last row inside the box, here 8 + 24 - 1 = 31, so the caption starts
    // at 34.
    const int top = iconBox.bottom() + 3;
    const int lineWidth = width() - 4;
    const QStringList &lines = _captionLines(caption, lineWidth);
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(QRect(2, top + int(i) * metrics.height(), lineWidth, metrics.height()), Qt::AlignCenter,
                         lines.at(i));
}

// Hovering repaints often, so the laid-out lines are kept with the text, font and width they were
// made for. The width starts at -1, which makes the first ordinary paint lay them out. The
// returned reference is to the member and changes with the next new layout.
const QStringList &LabelEditAddEntry::_captionLines(const QFont &caption, int lineWidth)
{
    if (_linesWidth == lineWidth && _linesText == text() && _linesFont == caption)
        return _lines;
    _lines = elidedTwoLines(text(), caption, lineWidth);
    _linesText = text();
    _linesFont = caption;
    _linesWidth = lineWidth;
    return _lines;
}

// The holder is kept by reference and must outlive the bar; the two callbacks are moved in and are
// called without a check, so both must be set.
LabelEditAddWidgetBar::LabelEditAddWidgetBar(OnAddItem onAddItem, OnSelectType onSelectType,
                                             const StateHolder<std::optional<LabelEditAddType>> &selectedType,
                                             QWidget *parent)
    : QWidget(parent), _onAddItem(std::move(onAddItem)), _onSelectType(std::move(onSelectType)),
      _selectedType(selectedType)
{
    setObjectName(QStringLiteral("labelEditAddWidgetBar"));
    setFixedWidth(barWidth);
    setAutoFillBackground(true);
    QPalette background = palette();
    background.setColor(QPalette::Window, Qt::white);
    setPalette(background);

    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    makeScrollRow(*scroll, Qt::Vertical);
    scroll->setWidgetResizable(true);
    auto *list = new QWidget;
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The column from top to bottom. K::rect stands for the whole group of shapes here: its click
    // opens the menu and adds nothing by itself.
    const struct {
        const char *captionKey;
        const char *icon;
        K kind;
    } entries[] = {
        {"label_add_text", "label_add_text.png", K::text},
        {"label_add_image", "label_add_image.png", K::image},
        {"label_add_qrcode", "label_add_code.png", K::qrcode},
        {"label_add_barcode", "label_add_barcode.png", K::barcode},
        {"label_add_table", "label_add_form.png", K::form},
        {"label_add_time", "label_add_time.png", K::time},
        {"label_add_stickers", "label_add_stickers.png", K::stickers},
        {"label_add_shape", "label_add_rect.png", K::rect},
        {"label_add_serial_number", "number.png", K::serial_number},
    };
    for (const auto &place : entries) {
        auto *entry = new LabelEditAddEntry(place.kind, QString::fromLatin1(place.captionKey),
                                            QStringLiteral("assets/icon/") + QLatin1String(place.icon), list);
        // The entry passes itself along, so one handler serves the whole column and reads the kind
        // from it.
        connect(entry, &QAbstractButton::clicked, this, [this, entry] { _onEntryTapped(entry); });
        column->addSpacing(entryMargin);
        column->addWidget(entry);
        column->addSpacing(entryMargin);
        _entries.append(entry);
    }
    // Takes up the spare height, which keeps the entries together at the top of a tall window.
    column->addStretch(1);
    // Hands the list, made without a parent, and the entries in it to the scroll area; _entries
    // merely points at them.
    scroll->setWidget(list);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    connect(&_selectedType, &ObservableBase::changed, this, [this] { _followSelectedType(); });
    // The signal reports changes, so a kind selected before the bar existed has to be shown by
    // hand.
    _followSelectedType();
}

// Gives null for a kind without an entry of its own, such as K::shape_circle, which is reached
// through the K::rect entry.
LabelEditAddEntry *LabelEditAddWidgetBar::entry(LabelEditAddType kind) const
{
    for (LabelEditAddEntry *candidate : _entries) {
        if (candidate->kind() == kind)
            return candidate;
    }
    return nullptr;
}

bool LabelEditAddWidgetBar::_isItemSelected(LabelEditAddType entryKind) const
{
    const std::optional<LabelEditAddType> selected = _selectedType.value();
    if (!selected)
        return false;
    // With K::shape_circle selected, the K::rect entry matches through the second half, so the
    // group lights up for any of its shapes.
    return *selected == entryKind || (entryKind == K::rect && isShapeKind(*selected));
}

// Asks anew for each entry, which also clears the highlight of the kind selected before.
void LabelEditAddWidgetBar::_followSelectedType()
{
    for (LabelEditAddEntry *entry : std::as_const(_entries))
        entry->setHighlighted(_isItemSelected(entry->kind()));
}

void LabelEditAddWidgetBar::_onEntryTapped(LabelEditAddEntry *entry)
{
    // Shapes and images report their kind later, once something was really chosen, so a cancelled
    // choice leaves the page's current kind alone.
    switch (entry->kind()) {
    case K::rect: _showShapeSubmenu(); return;
    case K::image: _pickImage(); return;
    case K::stickers: _onSelectType(K::stickers); return;
    default:
        _onAddItem({.kind = entry->kind()});
        _onSelectType(entry->kind());
        return;
    }
}

// Runs in two steps: the file is chosen, then its size is worked out, and the element is added
// from the second step's callback. A cancelled dialog ends it with nothing added.
void LabelEditAddWidgetBar::_pickImage()
{
    const std::optional<QString> path = FilePickerHelper::pickImage(trKey(QStringLiteral("dialog_pick_image")));
    if (!path || path->isEmpty())
        return;
    // A picture whose size cannot be read is still added, without an initial size.
    decodeLabelInsertImageLogicalSize(*path, this, [this, path = *path](const std::optional<QSizeF> &size) {
        LabelEditAddItem item{.kind = K::image, .imagePath = path};
        if (size) {
            item.initialWidth = size->width();
            item.initialHeight = size->height();
        }
        _onAddItem(item);
        _onSelectType(K::image);
    });
}

void LabelEditAddWidgetBar::_showShapeSubmenu()
{
    if (_shapeMenuOpen)
        return;
    LabelEditAddEntry *shapes = entry(K::rect);
    if (!shapes || !shapes->isVisible() || shapes->size().isEmpty())
        return;
    // Set after the checks above, since the menu's callback is what clears it: an early return
    // with the flag set would block the menu for good.
    _shapeMenuOpen = true;
    QList<FadeMenuItem> items;
    for (const ShapeChoice &choice : shapeChoices) {
        FadeMenuItem item{.value = QString::fromLatin1(choice.value),
                          .label = trKey(QString::fromLatin1(choice.captionKey))};
        if (choice.kind == K::shape_ellipse)
            item.assetIcon = QStringLiteral("assets/icon/rect/label_ellipse.png");
        else
            item.icon = shapeIcon(choice.kind);
        items.append(item);
    }
    // One pixel to the right of the entry, level with its top, in the coordinates of the window.
    const QPoint anchor = shapes->mapTo(window(), QPoint(shapes->width() + 1, 0));
    const QPointer<LabelEditAddWidgetBar> bar = this;
    FadeMenu::show(
        this, items, anchor,
        [bar](const std::optional<QString> &value) {
            if (!bar)
                return;
            // Cleared before the next check, so that a menu dismissed without a choice, or
            // answered while the bar is hidden, can be opened again.
            bar->_shapeMenuOpen = false;
            if (!bar->isVisible() || !value)
                return;
            // Turns the text back into its kind, for example "circle" into K::shape_circle, then
            // adds it and reports it like a plain entry.
            for (const ShapeChoice &choice : shapeChoices) {
                if (*value == QLatin1String(choice.value)) {
                    bar->_onAddItem({.kind = choice.kind});
                    bar->_onSelectType(choice.kind);
                    return;
                }
            }
        },
        shapeRowHeight, shapeMenuWidth);
}
