/*
 * Shows a hint about the printer driver, with a link that opens the download page in the browser.
 * The widget has two forms, fixed at construction: a slim bar with a close button, or a tips card
 * with a title and scrolling texts over a picture. Both take their text and link from the same
 * body builder, which lays them out in a row or in a column. Painting and resizing follow the
 * chosen form, and the link is enabled only when a valid download address can be built.
 */
#include "print/printer_list_top_hint.h"

#include "forms/pixel_text.h"
#include "platform/assets.h"
#include "platform/translations.h"
#include "platform/word_breaks.h"
#include "services/desktop_api_config.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The link's focus background in _driverBody repeats this colour as rgba(6, 112, 232, 30), so the
// two must be changed together.
const QColor kAccent(0x06, 0x70, 0xE8);
const QColor kBarGround(0xE8, 0xF2, 0xFE);
const QColor kTipsGround(0xFF, 0xF6, 0xEA);

} // namespace

// Returns no address when the configured site is empty or the joined text is not a strict https
// URL with a host. The path is appended as it stands and begins with a slash, so the site is
// expected without one at its end.
std::optional<QUrl> qbDriverDownloadUrl()
{
    const QString site = DesktopApiConfig::driverSiteBaseUrl();
    QUrl url(site + QStringLiteral("/AppDriver?primaryTab=driver&type=M40&tab=download"), QUrl::StrictMode);
    if (site.isEmpty() || !url.isValid() || url.scheme() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

// Builds the address anew on each call and does nothing when there is none.
void openQbDriverDownloadPage()
{
    if (const std::optional<QUrl> url = qbDriverDownloadUrl())
        QDesktopServices::openUrl(*url);
}

PrinterListTopHintBar::PrinterListTopHintBar(std::function<void()> onClose, bool showTipsCard, QWidget *parent)
    : QWidget(parent), _showTipsCard(showTipsCard)
{
    auto *column = new QVBoxLayout(this);
    if (!showTipsCard) {
        column->setContentsMargins(12, 8, 40, 8); // the close button's room on the right
        column->addWidget(_driverBody());
        // The close button stays outside the layout and is placed by hand, which is why the right
        // margin above keeps 40 pixels free: 24 for the button and 8 to the edge leave 8 beside
        // the text.
        auto *close = new QToolButton(this);
        close->setObjectName(QStringLiteral("printer_hint_close"));
        close->setText(QStringLiteral("✕"));
        close->setAutoRaise(true);
        close->setFixedSize(24, 24);
        close->setFont(pixelFont(14));
        close->setCursor(Qt::PointingHandCursor);
        // Only a starting place: the width is not settled yet, and resizeEvent moves the button to
        // the right edge.
        close->move(0, 4);
        // The callback may be empty; a click then does nothing. The bar does not hide itself, so
        // that is left to the callback.
        connect(close, &QToolButton::clicked, this, [onClose = std::move(onClose)] {
            if (onClose)
                onClose();
        });
        _close = close;
        // The bar is complete here; all that follows builds the card, which has no close button.
        return;
    }
    column->setContentsMargins(18, 22, 18, 14);
    column->setSpacing(6);
    auto *title = new QLabel(this);
    title->setFont(pixelFont(16, true));
    title->setStyleSheet(QStringLiteral("color: #FF8A00;"));
    const QString titleText = trKey(QStringLiteral("print_printer_list_hint_title"));
    setWrappedText(title, titleText);
    title->setToolTip(titleText);
    title->setMinimumWidth(0);
    column->addWidget(title);
    // The texts take the room under the title and sit at its foot; they scroll only when that room is too low.
    auto *scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // Lets the body grow to the height of the view, without which the stretch above its texts
    // could not push them to the foot.
    scroll->setWidgetResizable(true);
    scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    // It scrolls to the link when Tab reaches it: the texts themselves are no stop.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(_driverBody(10.5, true));
    column->addWidget(scroll, 1);
    // Keeps the card at least as tall as the picture enlarged 1.1 times: a height of 200 asks for
    // 220. Without the picture no minimum is set, and paintEvent draws a plain rounded ground
    // instead.
    const QPixmap picture(assetPath(QStringLiteral("assets/images/home/Tips.png")));
    if (!picture.isNull())
        setMinimumHeight(qRound(picture.height() * 1.1));
}

// Builds the lead text and the link for either form and returns them in one widget, which the
// caller puts into its layout or scroll area. Font sizes are rounded to whole pixels, so the
// card's 10.5 becomes 11.
QWidget *PrinterListTopHintBar::_driverBody(double bodyFontSize, bool leftAlign)
{
    auto *body = new QWidget(this);
    auto *lead = new QLabel(body);
    setWrappedText(lead, trKey(QStringLiteral("print_printer_list_hint_driver_lead")));
    lead->setFont(pixelFont(qRound(bodyFontSize)));
    auto *link = new QPushButton(trKey(QStringLiteral("print_printer_list_hint_driver_link")), body);
    link->setObjectName(QStringLiteral("printer_hint_link"));
    QFont linkFont = pixelFont(qRound(bodyFontSize));
    linkFont.setUnderline(true);
    link->setFont(linkFont);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // Padding round the caption: the focus ring lies along the button's edges, clear of the letters.
    link->setStyleSheet(
        QStringLiteral("QPushButton { color: %1; border: none; padding: 3px 6px; background: transparent; }"
                       "QPushButton:focus { background: rgba(6, 112, 232, 30); }"
                       "QPushButton:disabled { color: #9AA3AE; }")
            .arg(kAccent.name()));
    // In the print preview Print stays the main button while the link has the focus.
    link->setAutoDefault(false);
    // Decided once, when the body is built; the click handler checks the address again by itself.
    link->setEnabled(qbDriverDownloadUrl().has_value());
    connect(link, &QPushButton::clicked, this, &openQbDriverDownloadPage);
    _link = link;
    if (leftAlign) {
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(4);
        // Takes the spare height above the texts, which keeps them at the bottom of the card.
        column->addStretch(1);
        column->addWidget(lead);
        column->addWidget(link, 0, Qt::AlignLeft);
    } else {
        lead->setAlignment(Qt::AlignCenter);
        auto *row = new QHBoxLayout(body);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(4);
        // Equal stretches here and at the end keep the text and link together in the middle of the
        // bar.
        row->addStretch(1);
        row->addWidget(lead);
        row->addWidget(link);
        row->addStretch(1);
    }
    return body;
}

void PrinterListTopHintBar::resizeEvent(QResizeEvent *)
{
    // The card has no close button to move. In a bar 400 wide the button goes to 400 - 24 - 8 =
    // 368.
    if (_close)
        _close->move(width() - _close->width() - 8, 4);
}

void PrinterListTopHintBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!_showTipsCard) {
        painter.fillRect(rect(), kBarGround);
        return;
    }
    const QPixmap picture(assetPath(QStringLiteral("assets/images/home/Tips.png")));
    // Also keeps the division by the picture's width below from meeting a zero.
    if (picture.isNull()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(kTipsGround);
        painter.drawRoundedRect(rect(), 8, 8);
        return;
    }
    // As wide as the card, enlarged 1.1 times about its top centre.
    const double scale = 1.1 * width() / picture.width();
    // The origin moves to the top centre before scaling, so the picture grows evenly to both sides
    // and downwards. On a card 300 wide a picture 600 wide is scaled by 0.55 to 330, and 15 pixels
    // are cut off at each side.
    painter.translate(width() / 2.0, 0);
    painter.scale(scale, scale);
    painter.drawPixmap(QPointF(-picture.width() / 2.0, 0), picture);
}
