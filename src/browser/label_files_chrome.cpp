#include "browser/label_files_chrome.h"

#include "browser/browser_icons.h"
#include "forms/dimmed_layer.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString okResult = QStringLiteral("ok");
// The brand blue under the mouse.
constexpr QRgb blueHover = 0xFF1A7EEB;

QString filledButtonStyle()
{
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 6px; "
                          "padding: 0 18px; font-size: 14px; } QPushButton:hover { background: %2; }")
        .arg(brand::css(brand::blue), brand::css(blueHover));
}

QString plainButtonStyle()
{
    return QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid #DCDFE4; "
                          "border-radius: 6px; padding: 0 18px; font-size: 14px; } "
                          "QPushButton:hover { background: %2; }")
        .arg(brand::css(brand::text), brand::css(brand::groundGrey));
}

// A picture that keeps its aspect ratio at the width it is given.
class EmptyPicture : public QWidget {
public:
    EmptyPicture()
        : _picture(cachedAssetIcon(BrowserIcon::empty,
                                   QSize(LabelFilesNotagsEmpty::pictureWidth, LabelFilesNotagsEmpty::pictureWidth)))
    {
        setObjectName(QStringLiteral("labelFilesEmptyPicture"));
        // The picture is square.
        setFixedSize(LabelFilesNotagsEmpty::pictureWidth, LabelFilesNotagsEmpty::pictureWidth);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!_picture.isNull())
            QPainter(this).drawPixmap(0, 0, _picture);
    }

private:
    QPixmap _picture;
};

} // namespace

LabelFilesNotagsEmpty::LabelFilesNotagsEmpty(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("labelFilesEmpty"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new EmptyPicture, 0, Qt::AlignHCenter);
}

LabelFilesQaFloatButton::LabelFilesQaFloatButton(QWidget *host) : QAbstractButton(host)
{
    setObjectName(QStringLiteral("labelFilesHelpButton"));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("customer_service"));
    host->installEventFilter(this);
    _place();
    raise();
}

bool LabelFilesQaFloatButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        _place();
        raise();
    }
    return QAbstractButton::eventFilter(watched, event);
}

void LabelFilesQaFloatButton::_place()
{
    const QWidget *host = parentWidget();
    move(host->width() - inset - side, host->height() - inset - side);
}

void LabelFilesQaFloatButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(underMouse() ? blueHover : brand::blue));
    painter.drawEllipse(QRectF(rect()).adjusted(2, 2, -2, -2));
    const QPixmap icon = cachedAssetIcon(BrowserIcon::help, QSize(28, 28), Qt::white, devicePixelRatioF());
    painter.drawPixmap(QPointF((width() - 28) / 2.0, (height() - 28) / 2.0), icon);
}

LabelFilesDialogCard::LabelFilesDialogCard(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *header = new QWidget;
    header->setFixedHeight(48);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 16, 0);
    headerRow->addWidget(makeDialogTitle(title, 16));
    headerRow->addStretch(1);
    _close = makeCloseCross(header, 20);
    headerRow->addWidget(_close);
    _column = new QVBoxLayout(this);
    _column->setContentsMargins(0, 0, 0, 0);
    _column->setSpacing(0);
    _column->addWidget(header);
}

void LabelFilesDialogCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDialogCard(painter, this, 8);
    painter.fillRect(QRect(0, 0, width(), 48), QColor(brand::groundGrey));
}

PopupLayer *showLabelFilesChoiceDialog(QWidget *context, const QString &title, const QString &question,
                                       const QList<LabelFilesDialogChoice> &choices,
                                       std::function<void(const std::optional<QString> &)> answered)
{
    auto *card = new LabelFilesDialogCard(title);
    card->setObjectName(QStringLiteral("labelFilesConfirmDialog"));
    card->setFixedWidth(360);

    auto *text = new QLabel(question);
    text->setObjectName(QStringLiteral("labelFilesConfirmQuestion"));
    text->setWordWrap(true);
    text->setStyleSheet(QStringLiteral("color: #4A4F57; font-size: 14px;"));

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    QList<std::pair<QPushButton *, std::optional<QString>>> results;
    for (const LabelFilesDialogChoice &choice : choices) {
        auto *button = new QPushButton(choice.text);
        button->setObjectName(choice.objectName);
        button->setFixedHeight(34);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(choice.accent ? filledButtonStyle() : plainButtonStyle());
        button->setDefault(choice.accent);
        buttons->addWidget(button);
        results.append({button, choice.result});
    }

    QVBoxLayout *column = card->column();
    column->setContentsMargins(0, 0, 0, 20);
    column->addSpacing(20);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(20, 0, 20, 0);
    body->setSpacing(24);
    body->addWidget(text);
    body->addLayout(buttons);
    column->addLayout(body);
    card->adjustSize();

    PopupLayer *layer = openCentredDialog(context, card, 0.4, std::move(answered));
    layer->setAccessibleName(QStringLiteral("confirm_dialog"));
    QObject::connect(card->closeButton(), &QAbstractButton::clicked, layer,
                     [layer] { layer->closeWith(std::nullopt); });
    for (const auto &choice : std::as_const(results)) {
        QObject::connect(choice.first, &QAbstractButton::clicked, layer,
                         [layer, result = choice.second] { layer->closeWith(result); });
    }
    return layer;
}

PopupLayer *showLabelFilesConfirmDialog(QWidget *context, const QString &title, const QString &question,
                                        std::function<void(bool)> answered)
{
    const QList<LabelFilesDialogChoice> choices{
        {std::nullopt, trKey(QStringLiteral("cancel")), false, QStringLiteral("labelFilesConfirmCancel")},
        {okResult, trKey(QStringLiteral("ok")), true, QStringLiteral("labelFilesConfirmOk")},
    };
    return showLabelFilesChoiceDialog(
        context, title, question, choices,
        [answered = std::move(answered)](const std::optional<QString> &result) { answered(result == okResult); });
}
