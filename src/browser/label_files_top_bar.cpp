/*
 * Makes the row above a file browser from a search box, a group of tools and a pair of view
 * switches. The cloud flag decides once, in the constructor, which tools exist, and the pointers
 * of the others stay null. A click only runs the callback it was given and changes no mark itself:
 * the owner reports the new state through setGridMode and setFilterActive, which repaint the icons
 * concerned. Typing is not handled here either, as the owner reaches the line edit directly.
 */
#include "browser/label_files_top_bar.h"

#include "browser/browser_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor accent(brand::blue);
const QColor iconGrey(brand::iconGrey);

// Gives back a frame without a parent, which the bar's layout adopts later. It already has its row
// layout, on which _icon relies. The style names the frame, so the border does not spread to
// widgets inside it.
QFrame *iconGroup()
{
    auto *group = new QFrame;
    group->setObjectName(QStringLiteral("labelFilesIconGroup"));
    group->setStyleSheet(
        QStringLiteral("QFrame#labelFilesIconGroup { background: white; border: 1px solid %1; border-radius: 6px; }")
            .arg(brand::css(brand::frameGrey)));
    auto *row = new QHBoxLayout(group);
    row->setContentsMargins(6, 5, 6, 5);
    row->setSpacing(4);
    return group;
}

} // namespace

LabelFilesSearchField::LabelFilesSearchField(const QString &hint, QWidget *parent) : QFrame(parent)
{
    setObjectName(QStringLiteral("labelFilesSearchField"));
    setFixedHeight(38);
    // Sets the first style sheet, whose selector needs the object name given above.
    _showFocus(false);
    auto *icon = new QLabel;
    icon->setPixmap(
        cachedAssetIcon(BrowserIcon::search, QSize(16, 16), QColor(brand::textSecondary), devicePixelRatioF()));
    _edit = new QLineEdit;
    _edit->setObjectName(QStringLiteral("labelFilesSearchEdit"));
    _edit->setPlaceholderText(hint);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 0, 14, 0);
    row->setSpacing(8);
    row->addWidget(icon);
    row->addWidget(_edit, 1);
    // The focus events go to the line edit and not to this frame, so they have to be watched from
    // outside.
    _edit->installEventFilter(this);
}

bool LabelFilesSearchField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == _edit && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut))
        _showFocus(event->type() == QEvent::FocusIn);
    // The event is passed on, so the line edit still handles its own focus.
    return QFrame::eventFilter(watched, event);
}

// Replaces the whole style sheet but changes only the border's colour; its width stays 1 px, so
// nothing shifts. The selector by name matters because the icon's QLabel is a QFrame too and would
// otherwise get a box of its own.
void LabelFilesSearchField::_showFocus(bool focused)
{
    // A caret alone blinks out of sight: the box's border shows where the keys go.
    setStyleSheet(QStringLiteral("QFrame#labelFilesSearchField { background: white; border: 1px solid %1; "
                                 "border-radius: 18px; }"
                                 "QLineEdit { border: none; background: transparent; font-size: 14px; }")
                      .arg(brand::css(focused ? brand::blue : brand::frameGrey)));
}

LabelFilesToolIcon::LabelFilesToolIcon(const QString &asset, QWidget *parent) : QAbstractButton(parent), _asset(asset)
{
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    // Has the icon repainted when the mouse enters or leaves, which the highlight in paintEvent
    // depends on.
    setAttribute(Qt::WA_Hover);
    // Takes the file name without folders and cuts it at its first dot: "icons/sort.svg" would
    // give "sort".
    setAccessibleName(asset.section(QLatin1Char('/'), -1).section(QLatin1Char('.'), 0, 0));
}

void LabelFilesToolIcon::setMarked(bool marked)
{
    if (_marked == marked)
        return;
    _marked = marked;
    update();
}

void LabelFilesToolIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        QPainterPath highlight;
        highlight.addRoundedRect(QRectF(rect()), 4, 4);
        painter.fillPath(highlight, QColor(0xFFF0F2F5));
    }
    const QPixmap icon = cachedAssetIcon(_asset, QSize(20, 20), _marked ? accent : iconGrey, devicePixelRatioF());
    // Centres the 20 px icon in the 28 px button, leaving 4 px on each side for the highlight.
    painter.drawPixmap(QPointF((width() - 20) / 2.0, (height() - 20) / 2.0), icon);
    paintFocusFrame(painter, *this, 4);
}

LabelFilesTopBar::LabelFilesTopBar(const LabelFilesTopBarFields &fields, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("labelFilesTopBar"));
    _search = new LabelFilesSearchField(fields.searchHint);

    QFrame *tools = iconGroup();
    _refresh = _icon(tools, BrowserIcon::refresh, fields.onRefresh);
    // The order of these calls is the order of the icons from left to right.
    if (fields.cloud) {
        _createFolder = _icon(tools, BrowserIcon::createFolder, fields.onCreateFolder);
        _sort = _icon(tools, BrowserIcon::sort, fields.onSort);
        _filter = _icon(tools, BrowserIcon::filter, fields.onFilter);
        _filter->setMarked(fields.filterActive);
    } else {
        _clear = _icon(tools, BrowserIcon::clear, fields.onClear);
    }
    QFrame *views = iconGroup();
    _grid = _icon(views, BrowserIcon::grid, fields.onGrid);
    _list = _icon(views, BrowserIcon::list, fields.onList);
    // Comes after both switches are made, since it uses them without a null test.
    setGridMode(fields.grid);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(12);
    // The search field alone has a stretch, so it takes the spare width.
    row->addWidget(_search, 1);
    row->addWidget(tools);
    row->addWidget(views);
}

QLineEdit *LabelFilesTopBar::searchEdit() const
{
    return _search->lineEdit();
}

// The group must have a layout, which adopts the icon. The callback is copied into the connection,
// so the fields passed to the constructor need not outlive it.
LabelFilesToolIcon *LabelFilesTopBar::_icon(QWidget *group, const QString &asset, const std::function<void()> &action)
{
    auto *icon = new LabelFilesToolIcon(asset);
    group->layout()->addWidget(icon);
    connect(icon, &QAbstractButton::clicked, this, [action] {
        if (action)
            action();
    });
    return icon;
}

void LabelFilesTopBar::setGridMode(bool grid)
{
    // Sets both icons in one call, so exactly one is marked.
    _grid->setMarked(grid);
    _list->setMarked(!grid);
}

void LabelFilesTopBar::setFilterActive(bool active)
{
    // Without the cloud flag there is no filter icon, and the call does nothing.
    if (_filter)
        _filter->setMarked(active);
}

void LabelFilesTopBar::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), QColor(brand::groundGrey));
}
