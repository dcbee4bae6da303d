/*
 * Draws one folder and turns the mouse, key and drag events on it into calls on the parts of the
 * browser state. Whether the tile holds a name or an editor, and whether it is dimmed, is settled
 * in the constructor, so a change of either needs a new tile. The selection is read from the state
 * at paint time, so there an update() is enough. A left press arms _pressed; after that either a
 * long enough move starts a drag, or the release becomes a rename or a selection tap. Both ways
 * clear the flag, so one press cannot do both.
 */
#include "browser/cloud_folder_tile.h"

#include "browser/cloud_browser_state.h"
#include "platform/brand_palette.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QColor accent(brand::blue);

} // namespace

bool CloudFolderTile::rebuilding = false;

CloudFolderTile::CloudFolderTile(CloudBrowserState &state, LocalFolderEntry entry, QWidget *parent)
    : QWidget(parent), _state(state), _entry(std::move(entry))
{
    setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::folderTile));
    // The page finds the tile of a given folder by this name, so the prefix must match the one it
    // searches for.
    setObjectName(QStringLiteral("cloudFolderTile_") + _entry.id);
    setFixedSize(tileWidth, tileHeight);
    setAcceptDrops(true);
    auto *column = new QVBoxLayout(this);
    // The painted picture starts at 12 and is 56 high, so it ends at 68, and 8 more keep the text
    // clear of it. Of the height of 132 that leaves 132 - 76 - 12 = 44, the fixed height of the
    // name below.
    column->setContentsMargins(12, 68 + 8, 12, 12);
    if (_state.folderNames().editingFolderId() == _entry.id) {
        _editor = new QLineEdit(_state.folderNames().folderNameText(_entry.id));
        _editor->setProperty(CloudRegion::property, QString::fromLatin1(CloudRegion::folderNameField));
        _editor->setObjectName(QStringLiteral("cloudFolderNameEditor"));
        _editor->setAlignment(Qt::AlignCenter);
        _editor->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid %1; padding: 6px "
                                              "8px; font-size: 12px; color: %2; }")
                                   .arg(brand::css(brand::blue), brand::css(brand::text)));
        // textEdited reports the user's typing but not text set by code. The state gets each edit
        // because this editor goes away with the next rebuild, and its successor is filled from
        // folderNameText().
        connect(_editor, &QLineEdit::textEdited, this,
                [this](const QString &text) { _state.folderNames().setFolderNameText(_entry.id, text); });
        connect(_editor, &QLineEdit::returnPressed, this,
                [this] { _state.folderNames().commitFolderName(_entry.id, _editor->text()); });
        _editor->installEventFilter(this);
        column->addWidget(_editor);
    } else {
        _name = new QLabel(_entry.name);
        _name->setObjectName(QStringLiteral("cloudFolderName"));
        _name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        _name->setWordWrap(true);
        _name->setFixedHeight(44);
        _name->setCursor(Qt::PointingHandCursor);
        _name->setStyleSheet(QStringLiteral("color: %1; font-size: 12px;").arg(brand::css(brand::text)));
        // Presses on the name fall through to the tile, which tells them apart by the label's
        // geometry on release.
        _name->setAttribute(Qt::WA_TransparentForMouseEvents);
        column->addWidget(_name);
    }
    if (_state.clipboard().held() && _state.clipboard().held()->cutsFolder(_entry.id)) {
        auto *dim = new QGraphicsOpacityEffect(this);
        dim->setOpacity(0.4);
        setGraphicsEffect(dim);
    }
}

bool CloudFolderTile::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != _editor)
        return QWidget::eventFilter(watched, event);
    // Replacing the page's content also takes the keyboard from an old editor. Without the flag
    // that would be reported as the user leaving the field.
    if (event->type() == QEvent::FocusOut && !rebuilding)
        _state.folderNames().folderEditorLostFocus(_entry.id);
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        _state.folderNames().cancelFolderEditing(_entry.id);
        // Escape stops here; other events go on to the editor, the focus loss included.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void CloudFolderTile::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool selected = _state.selectedFolderIds().contains(_entry.id);
    QPainterPath card;
    // Half a pixel inwards puts the centre of the 1 px pen on pixel centres, so the frame is sharp
    // and not cut off at the edge.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(card, _dropHover ? QColor(0xFFD3E5FB) : QColor(0xFFE8EEF2));
    if (selected || _dropHover) {
        painter.setPen(QPen(accent, 1));
        painter.drawPath(card);
    }
    // The folder picture: a tab and a body, 56 × 56 px.
    const QRectF picture((width() - 56) / 2.0, 12, 56, 56);
    QPainterPath folder;
    folder.addRoundedRect(QRectF(picture.left() + 2, picture.top() + 8, 24, 10), 3, 3);
    folder.addRoundedRect(QRectF(picture.left() + 2, picture.top() + 13, 52, 38), 4, 4);
    // The tab reaches from 8 to 18 and the body starts at 13, so they overlap by 5 px. The default
    // odd-even fill would leave a hole there; simplified() joins the two outlines first.
    painter.fillPath(folder.simplified(), QColor(0xFFFFC94D));
}

void CloudFolderTile::mousePressEvent(QMouseEvent *event)
{
    // The menu opens on the press and _pressed stays as it was, so the release of the right button
    // does nothing.
    if (event->button() == Qt::RightButton) {
        Q_EMIT menuRequested(_entry, event->globalPosition().toPoint());
        return;
    }
    if (event->button() == Qt::LeftButton) {
        _pressed = true;
        _pressPos = event->position().toPoint();
    }
}

void CloudFolderTile::mouseMoveEvent(QMouseEvent *event)
{
    // A folder that is not saved, has no version or is being renamed cannot be carried. The
    // distance is the sum of both directions: with a system distance of 10, a move of 6 across and
    // 4 down starts the drag.
    if (!_pressed || !(event->buttons() & Qt::LeftButton) || !_entry.isSaved() || !_entry.version
        || _state.folderNames().editingFolderId() == _entry.id
        || (event->position().toPoint() - _pressPos).manhattanLength() < QApplication::startDragDistance())
        return;
    // Cleared before exec(), which runs until the drop, so that a later release is not taken for a
    // tap.
    _pressed = false;
    auto *drag = new QDrag(this);
    drag->setMimeData(CloudBrowserClipboard::dragData(_entry));
    QPixmap image = grab();
    drag->setPixmap(image);
    // The image is the tile at its own size, so the press point serves as the hot spot unchanged.
    drag->setHotSpot(_pressPos);
    drag->exec(Qt::MoveAction);
}

void CloudFolderTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !_pressed)
        return;
    _pressed = false;
    // Letting go outside the tile calls the tap off.
    if (!rect().contains(event->position().toPoint()))
        return;
    // A tap on the name renames; anywhere else it selects (and a second quick one enters).
    if (_name && _name->geometry().contains(event->position().toPoint()))
        return _state.folderNames().startFolderEditing(_entry.id);
    _state.selection().folderPrimaryTap(_entry, event->modifiers() & Qt::ShiftModifier);
}

void CloudFolderTile::dragEnterEvent(QDragEnterEvent *event)
{
    if (!_state.clipboard().acceptsDrop(_entry.id, event->mimeData()))
        return event->ignore();
    // Set after the clipboard part has agreed to the data, so a refused drag leaves the tile
    // unlit.
    _dropHover = true;
    update();
    event->acceptProposedAction();
}

void CloudFolderTile::dragLeaveEvent(QDragLeaveEvent *)
{
    _dropHover = false;
    update();
}

void CloudFolderTile::dropEvent(QDropEvent *event)
{
    // A drop is not followed by a leave event, so the highlight must end here too.
    _dropHover = false;
    update();
    if (_state.clipboard().drop(_entry.id, event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}
