/*
 * Turns the moves of one mouse into a rectangle on the page and a fresh hit list for the
 * selection. The constructor hooks into the application's events, so moves arrive whichever widget
 * they are sent to. Each accepted move goes through _update, which places the band and hands over
 * the tiles under it; release and the early ends call _end. Positions are kept in global
 * coordinates throughout, because the receiving widgets differ.
 */
#include "browser/cloud_marquee.h"

#include "browser/cloud_browser_selection.h"
#include "browser/cloud_folder_tile.h"
#include "browser/cloud_label_frame.h"
#include "platform/brand_palette.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QScrollArea>

bool isRealMouse(const QMouseEvent *event)
{
    return event->pointingDevice() && event->pointingDevice()->type() == QInputDevice::DeviceType::Mouse;
}

CloudMarquee::CloudMarquee(QWidget *page, QScrollArea *body, CloudBrowserSelection &selection, bool folders,
                           QPoint start, const QPointingDevice *device, std::function<void()> end)
    : _page(page), _body(body), _selection(selection), _folders(folders), _start(start), _current(start),
      _device(device), _end(std::move(end))
{
    qApp->installEventFilter(this);
}

CloudMarquee::~CloudMarquee()
{
    stop();
}

void CloudMarquee::stop()
{
    // Can run twice, by the owner and again by the destructor: removing an absent filter does
    // nothing, and the QPointer is null once the band is deleted.
    qApp->removeEventFilter(this);
    delete _band;
}

QWidget *CloudMarquee::band() const
{
    return _band;
}

void CloudMarquee::raiseBand()
{
    if (_band)
        _band->raise();
}

bool CloudMarquee::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        _end();
        return true;
    case QEvent::WindowDeactivate:
        // The filter sees this event for other windows too; only the page's own window counts.
        if (watched == _page->window())
            _end();
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: break;
    default: return false;
    }
    auto *mouse = static_cast<QMouseEvent *>(event);
    // Another pointer, or a touch turned into mouse events, does not move this band.
    if (mouse->pointingDevice() != _device || !isRealMouse(mouse))
        return false;
    const QPoint at = mouse->globalPosition().toPoint();
    if (event->type() == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton))
            _end();
        else if (at != _current)
            _update(at);
        return false;
    }
    if (mouse->button() == Qt::LeftButton) {
        // The release may lie beyond the last move, so the selection is brought up to date before
        // _end drops the band.
        _update(at);
        _end();
    }
    return false;
}

void CloudMarquee::_update(QPoint globalPos)
{
    _current = globalPos;
    // Normalizing lets the drag go up or left from the start.
    const QRect band = QRect(_start, globalPos).normalized();
    if (!_band) {
        _band = new QWidget(_page);
        _band->setObjectName(QStringLiteral("cloudMarqueeBand"));
        _band->setAttribute(Qt::WA_TransparentForMouseEvents);
        _band->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2;")
                                 .arg(brand::css(brand::withAlpha(brand::blue, 20)), brand::css(brand::blue)));
        _band->setAttribute(Qt::WA_StyledBackground);
    }
    _band->setGeometry(QRect(_page->mapFromGlobal(band.topLeft()), band.size()));
    _band->setVisible(band.width() > 0 && band.height() > 0);
    _band->raise();
    QList<std::pair<QString, QRectF>> tiles;
    for (QWidget *tile : _body->findChildren<QWidget *>()) {
        const QString region = tile->property(CloudRegion::property).toString();
        const bool wanted = _folders ? region == QLatin1String(CloudRegion::folderTile)
                                     : region == QLatin1String(CloudRegion::labelTile);
        // Tiles scrolled out of view still count as visible here; their global position decides
        // whether the band meets them.
        if (!wanted || !tile->isVisible())
            continue;
        // The casts are unchecked: a widget carrying the folder or label tile region must be of
        // the matching class.
        const QString id = _folders ? static_cast<CloudFolderTile *>(tile)->entry().id
                                    : static_cast<CloudLabelFrame *>(tile)->labelId();
        tiles.append({id, QRectF(tile->mapToGlobal(QPoint(0, 0)), tile->size())});
    }
    const QStringList hit = CloudBrowserSelection::idsUnderBand(band, tiles);
    if (_folders)
        _selection.setFolderSelectionFromBand(hit);
    else
        _selection.setLabelSelectionFromBand(hit);
}
