/*
 * Builds the help button, the empty-state picture and the dialogs that the file browsers share. A
 * confirmation is a choice dialog with two fixed choices: it passes its list down and turns the
 * optional result back into true or false. The choice dialog fills a card, measures its buttons to
 * settle the card's width, and hands card and callback to a popup layer. From then on the buttons
 * and the close icon only close that layer with a result. The help button works apart from this
 * and follows its host through an event filter.
 */
#include "browser/label_files_chrome.h"

#include "browser/browser_icons.h"
#include "forms/dimmed_layer.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"
#include "platform/word_breaks.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Both the ok choice and the test on the answer use this one constant, so the two cannot drift
// apart.
const QString okResult = QStringLiteral("ok");
// A choice dialog's width: at least the minimum, as wide as its buttons need in one row up to the maximum.
constexpr int choiceDialogMinWidth = 360;
constexpr int choiceDialogMaxWidth = 520;
// Counted twice in the card's width: a button row of 324 px asks for 324 + 40 = 364 px, which lies
// within the limits, while a lone button of 600 px raises the maximum itself to 640 px.
constexpr int dialogSideMargin = 20;
// The brand blue under the mouse.
constexpr QRgb blueHover = 0xFF1A7EEB;

// The side padding is part of a button's size hint, which ChoiceButtons adds up, so a change here
// can tip a dialog from one row into a stack.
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

// The buttons of a choice dialog, right-aligned in one row in their order when they fit the width, else stacked in
// that order, each as wide as the dialog: no button's text is ever cut.
class ChoiceButtons : public QWidget {
public:
    static constexpr int buttonHeight = 34;
    static constexpr int rowGap = 12;
    static constexpr int stackGap = 8;

    // Takes the button as a child, which also settles its deletion. Add the buttons before the
    // dialog is shown: nothing here shows a late one or lays the others out again.
    void add(QPushButton *button)
    {
        button->setParent(this);
        _buttons << button;
    }

    // The width of the one row the buttons take at their natural widths.
    int rowWidth() const
    {
        // Gaps lie only between buttons, so three buttons of 80, 100 and 120 px take 24 + 300 =
        // 324 px. With no buttons the max keeps the number of gaps at 0 instead of -1.
        int width = rowGap * int(std::max<qsizetype>(0, _buttons.size() - 1));
        for (const QPushButton *button : _buttons)
            width += button->sizeHint().width();
        return width;
    }

    int widestButton() const
    {
        int widest = 0;
        for (const QPushButton *button : _buttons)
            widest = std::max(widest, button->sizeHint().width());
        return widest;
    }

    // Makes the layouts above ask heightForWidth, so that the extra height of a stack reaches the
    // card's own height.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override
    {
        // Three buttons that do not fit give 3 * 34 + 2 * 8 = 118 px; in one row the gap term is
        // zero and 34 px remain.
        const int rows = fitsInRow(width) ? 1 : int(_buttons.size());
        return rows * buttonHeight + (rows - 1) * stackGap;
    }
    QSize sizeHint() const override { return QSize(rowWidth(), buttonHeight); }
    // Narrower than the size hint, so that a layout may squeeze the row until it stacks, but not
    // below the longest button.
    QSize minimumSizeHint() const override { return QSize(widestButton(), buttonHeight); }

protected:
    // Places the buttons by hand with the same fit test as heightForWidth; if the two tests
    // differed, a stack could land in a box one row high.
    void resizeEvent(QResizeEvent *) override
    {
        if (fitsInRow(width())) {
            // Not negative, because the row fits; the spare width goes to the left of the first
            // button.
            int x = width() - rowWidth();
            for (QPushButton *button : std::as_const(_buttons)) {
                button->setGeometry(x, 0, button->sizeHint().width(), buttonHeight);
                x += button->width() + rowGap;
            }
            return;
        }
        int y = 0;
        for (QPushButton *button : std::as_const(_buttons)) {
            button->setGeometry(0, y, width(), buttonHeight);
            y += buttonHeight + stackGap;
        }
    }

private:
    bool fitsInRow(int width) const { return rowWidth() <= width; }

    QList<QPushButton *> _buttons;
};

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
        // A null picture leaves the space blank at the same size.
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
    // The layout adopts the picture, whose size is fixed, so extra width only goes to its sides.
    column->addWidget(new EmptyPicture, 0, Qt::AlignHCenter);
}

LabelFilesQaFloatButton::LabelFilesQaFloatButton(QWidget *host) : QAbstractButton(host)
{
    setObjectName(QStringLiteral("labelFilesHelpButton"));
    setFixedSize(side, side);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("customer_service"));
    // The host is used at once and must not be null. Its events tell the button when to move,
    // since no layout holds it.
    host->installEventFilter(this);
    _place();
    raise();
}

bool LabelFilesQaFloatButton::eventFilter(QObject *watched, QEvent *event)
{
    // A child added to the host later is stacked above its siblings, so the button has to be
    // raised again; a resize moves the corner it keeps to. The event is only watched, and the host
    // still gets it.
    if (watched == parent() && (event->type() == QEvent::Resize || event->type() == QEvent::ChildAdded)) {
        _place();
        raise();
    }
    return QAbstractButton::eventFilter(watched, event);
}

void LabelFilesQaFloatButton::_place()
{
    const QWidget *host = parentWidget();
    // For a host of 800 by 600 px this gives x = 800 - 16 - 56 = 728 and y = 600 - 16 - 56 = 528.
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
    paintFocusFrame(painter, *this, width() / 2.0);
}

LabelFilesDialogCard::LabelFilesDialogCard(const QString &title, QWidget *parent) : QWidget(parent)
{
    auto *header = new QWidget;
    // The fill in paintEvent repeats this height, and the column has no top margin, so the painted
    // band lies behind the title row. Change both together.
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

    auto *text = new QLabel;
    text->setObjectName(QStringLiteral("labelFilesConfirmQuestion"));
    setWrappedText(text, question);
    text->setStyleSheet(QStringLiteral("color: #4A4F57; font-size: 14px;"));

    auto *buttons = new ChoiceButtons;
    // The buttons can be connected only once the layer exists, and the layer is opened with the
    // finished card, so each button waits here with its result.
    QList<std::pair<QPushButton *, std::optional<QString>>> results;
    for (const LabelFilesDialogChoice &choice : choices) {
        auto *button = new QPushButton(choice.text);
        button->setObjectName(choice.objectName);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(choice.accent ? filledButtonStyle() : plainButtonStyle());
        button->setDefault(choice.accent);
        buttons->add(button);
        results.append({button, choice.result});
    }

    QVBoxLayout *column = card->column();
    column->setContentsMargins(0, 0, 0, 20);
    column->addSpacing(20);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(dialogSideMargin, 0, dialogSideMargin, 0);
    body->setSpacing(24);
    body->addWidget(text);
    body->addWidget(buttons);
    // This makes the question and the buttons descendants of the card, so it has to come before
    // the card is polished and measured.
    column->addLayout(body);
    // Sizes are measured in the fonts and paddings of the style sheets, which apply once polished.
    card->ensurePolished();
    // Wide enough for the buttons in one row when that fits a card of at most choiceDialogMaxWidth; the question
    // wraps to that width and the card takes the height of its lines.
    const int preferred = std::clamp(buttons->rowWidth() + 2 * dialogSideMargin, choiceDialogMinWidth,
                                     std::max(choiceDialogMaxWidth, buttons->widestButton() + 2 * dialogSideMargin));
    // Only the width of the fitted size is used, so the area's full height is passed along; the
    // height then follows from the width. A card narrowed to 320 px leaves its buttons 320 - 40 =
    // 280 px, and a row of 324 px stacks.
    const auto fit = [card, preferred](QSize area) {
        const int width = dialogSizeWithin(area, QSize(preferred, area.height())).width();
        card->setFixedSize(width, card->heightForWidth(width));
    };

    // The callback is moved away here and must not be used below.
    PopupLayer *layer = openCentredDialog(context, card, 0.4, std::move(answered), fit);
    layer->setAccessibleName(QStringLiteral("confirm_dialog"));
    QObject::connect(card->closeButton(), &QAbstractButton::clicked, layer,
                     [layer] { layer->closeWith(std::nullopt); });
    // Each lambda keeps its own copy of the result, because this list ends with the function.
    for (const auto &choice : std::as_const(results)) {
        QObject::connect(choice.first, &QAbstractButton::clicked, layer,
                         [layer, result = choice.second] { layer->closeWith(result); });
    }
    return layer;
}

PopupLayer *showLabelFilesConfirmDialog(QWidget *context, const QString &title, const QString &question,
                                        std::function<void(bool)> answered)
{
    // Cancel carries no result, so it answers just as the close icon does.
    const QList<LabelFilesDialogChoice> choices{
        {std::nullopt, trKey(QStringLiteral("cancel")), false, QStringLiteral("labelFilesConfirmCancel")},
        {okResult, trKey(QStringLiteral("ok")), true, QStringLiteral("labelFilesConfirmOk")},
    };
    // An empty result never equals ok, so every way out but the ok button gives false. The
    // callback is called without a test for empty, so the caller has to give one.
    return showLabelFilesChoiceDialog(
        context, title, question, choices,
        [answered = std::move(answered)](const std::optional<QString> &result) { answered(result == okResult); });
}
