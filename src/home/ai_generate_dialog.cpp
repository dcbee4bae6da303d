/*
 * Runs one generation request at a time from a typed description and shows its progress and
 * outcome. A click on the send button goes to `_onSendOrCancelTap`, which either cancels the
 * running request or lets `_submit` hand the description to `_onGenerate`; the answer comes back
 * through `_finish`. `_loading` decides which of the two a click does, what the button looks like
 * and which controls are locked. The button and the progress strip keep no state of their own:
 * they read the dialog and the animation when they paint, so a change has to be followed by an
 * `update()`.
 */
#include "home/ai_generate_dialog.h"

#include "forms/dimmed_layer.h"
#include "forms/pixel_text.h"
#include "home/home_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/toast.h"
#include "platform/translations.h"
#include "platform/word_breaks.h"
#include "services/http_exchange.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

const QColor accentBlue(brand::blue);
// `QColor` ignores the alpha byte of such a number, so lowering the leading FF would not make the
// colour translucent.
const QColor violet(0xFF8A4DFF);
const QColor darkText(0xFF1F2329);
const QColor border(0xFFE3E5E8);

// The deep-thinking switch: plain while off; a light blue fill, a blue border and a blue-to-violet text
// while on; faded while a request runs.
class DeepThinkingChip : public QAbstractButton {
public:
    explicit DeepThinkingChip(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("aiDeepThinkingChip"));
        setCheckable(true);
        setText(trKey(QStringLiteral("ai_deep_thinking")));
        QFont chipFont = font();
        chipFont.setPixelSize(12);
        setFont(chipFont);
        setCursor(Qt::PointingHandCursor);
        // The font has to be set before this measurement. The 36 px are 26 in front of the text,
        // for the icon, and 10 behind it: a text 50 px wide gives a chip of 86, and the text box
        // in `paintEvent` is then 56 wide.
        setFixedSize(QFontMetrics(chipFont).horizontalAdvance(text()) + 36, 24);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled())
            painter.setOpacity(0.45);
        // Half a pixel inwards, so that the 1 px outline falls on whole pixels and is not cut off
        // at the edge.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const QColor ink = isChecked() ? accentBlue : darkText;
        if (isChecked()) {
            painter.setPen(QPen(accentBlue, 1));
            painter.setBrush(QColor(0xFFEAF3FF));
            painter.drawRoundedRect(box, 12, 12);
        }
        paintHomeIcon(painter, HomeIcon::Bulb, QRectF(8, 5, 14, 14), ink);
        const QRectF textBox(26, 0, width() - 30, height());
        if (isChecked()) {
            QLinearGradient gradient(textBox.topLeft(), textBox.topRight());
            gradient.setColorAt(0, accentBlue);
            gradient.setColorAt(1, violet);
            // A pen made from a gradient brush colours the letters themselves; the gradient spans
            // the text box.
            painter.setPen(QPen(QBrush(gradient), 1));
        } else {
            painter.setPen(darkText);
        }
        painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft, text());
        paintFocusFrame(painter, *this, 12);
    }
};

// The send button: an arrow, grey without a description and blue with one; a stop square while loading.
class SendButton : public QAbstractButton {
public:
    SendButton(const AiGenerateDialog *dialog, QWidget *parent) : QAbstractButton(parent), _dialog(dialog)
    {
        setObjectName(QStringLiteral("aiSendButton"));
        setFixedSize(24, 24);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Asked afresh at each paint, so the dialog must call `update()` on the button whenever
        // the text or the loading state changes.
        const AiGenerateDialog::SendLook look = _dialog->sendLook();
        painter.setPen(Qt::NoPen);
        // Grey is a look, not a lock: a click without a description still reaches `_submit`, which
        // answers with the error text.
        painter.setBrush(look == AiGenerateDialog::SendLook::before ? QColor(0xFFC9CDD4) : accentBlue);
        painter.drawEllipse(QRectF(rect()));
        paintFocusFrame(painter, *this, 12);
        painter.setBrush(Qt::white);
        if (look == AiGenerateDialog::SendLook::stop) {
            painter.drawRoundedRect(QRectF(8, 8, 8, 8), 1.5, 1.5);
            return;
        }
        painter.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(QPointF(12, 17), QPointF(12, 7));
        painter.drawPolyline(QPolygonF({QPointF(8, 11), QPointF(12, 7), QPointF(16, 11)}));
    }

private:
    const AiGenerateDialog *_dialog;
};

// Two copies of the gradient side by side, shifted so that the colours flow right without a seam.
class ProgressStrip : public QWidget {
public:
    ProgressStrip(const QVariantAnimation *animation, QWidget *parent) : QWidget(parent), _animation(animation)
    {
        setObjectName(QStringLiteral("aiProgressStrip"));
        setFixedHeight(4);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const double w = width();
        if (w <= 0)
            return;
        const double t = _animation->currentValue().toDouble();
        QPainter painter(this);
        // `t` runs from 0 to 1. For a width of 400 the copies start at -400 and 0 when `t` is 0,
        // at -300 and 100 when it is 0.25, and at 0 and 400 when it is 1, so the strip stays
        // covered throughout.
        const double shift = -(1 - t) * w;
        for (int copy = 0; copy < 2; ++copy) {
            const double left = shift + copy * w;
            QLinearGradient gradient(left, 0, left + w, 0);
            // The last colour must equal the first: it hides both the joint between the copies and
            // the jump when the animation loops.
            const QRgb stops[] = {0xFFFFC590, 0xFFFF9DBB, 0xFFFF82D6, 0xFFBA9BF7, 0xFF72BAFE, 0xFFFFC590};
            for (int i = 0; i < 6; ++i)
                gradient.setColorAt(i * 0.2, QColor(stops[i]));
            painter.fillRect(QRectF(left, 0, w, height()), gradient);
        }
    }

private:
    const QVariantAnimation *_animation;
};

} // namespace

AiGenerateDialog::AiGenerateDialog(LabelPageServices::AiGenerate onGenerate, QWidget *parent)
    : QWidget(parent), _onGenerate(std::move(onGenerate)), _gradientCtrl(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("aiGenerateDialog"));
    setFixedWidth(panelWidth);
    _gradientCtrl->setStartValue(0.0);
    _gradientCtrl->setEndValue(1.0);
    _gradientCtrl->setDuration(gradientMs);

    _error = pixelText(QString(), 12, QColor(0xFFE5484D));
    _error->setObjectName(QStringLiteral("aiErrorText"));
    _error->setWordWrap(true);
    // Hidden, the label takes no room in the layout; `_submit` and `_finish` show it and then fit
    // the height again.
    _error->hide();

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 10, 16, 10);
    column->setSpacing(8);
    column->addLayout(_buildHeader());
    column->addWidget(_buildInputCard());
    // The service offers no label templates: the panel shows no empty cards for them.
    column->addWidget(_error);
    column->addStretch(1);
    // Comes last, since the height is worked out from the finished layout and the fixed width set
    // above.
    _fitHeight();
}

QLayout *AiGenerateDialog::_buildHeader()
{
    _close = makeCloseCross(this, 20);
    connect(_close, &QAbstractButton::clicked, this, &AiGenerateDialog::closeRequested);
    auto *header = new QHBoxLayout;
    header->addWidget(pixelText(trKey(QStringLiteral("ai_dialog_title")), 15, darkText, true));
    header->addStretch(1);
    header->addWidget(_close);
    return header;
}

QWidget *AiGenerateDialog::_buildInputCard()
{
    auto *card = new QWidget;
    card->setObjectName(QStringLiteral("aiInputCard"));
    card->setFixedHeight(125);
    card->setAttribute(Qt::WA_StyledBackground);
    // The id in the selector keeps the border on the card; without it the child widgets would get
    // one too.
    card->setStyleSheet(QStringLiteral("#aiInputCard { border: 1px solid #E3E5E8; border-radius: 6px; }"));
    auto *icon = new QLabel;
    icon->setPixmap(homeIcon(HomeIcon::Sparkle, 16, accentBlue).pixmap(16, 16));
    icon->setFixedSize(16, 16);
    _description = new QPlainTextEdit;
    _description->setObjectName(QStringLiteral("aiDescription"));
    _description->setPlaceholderText(trKey(QStringLiteral("ai_description_hint")));
    _description->setFrameShape(QFrame::NoFrame);
    _description->setStyleSheet(QStringLiteral("background: transparent; font-size: 13px;"));
    connect(_description, &QPlainTextEdit::textChanged, this, &AiGenerateDialog::_onInputTextChanged);
    auto *inputRow = new QHBoxLayout;
    inputRow->setSpacing(6);
    inputRow->addWidget(icon, 0, Qt::AlignTop);
    inputRow->addWidget(_description, 1);
    _chip = new DeepThinkingChip(card);
    // The choice is read when a request is sent. The chip is disabled while one runs, so it cannot
    // drift from what was sent.
    connect(_chip, &QAbstractButton::toggled, this, [this](bool on) { _deepThinking = on; });
    _send = new SendButton(this, card);
    connect(_send, &QAbstractButton::clicked, this, &AiGenerateDialog::_onSendOrCancelTap);
    auto *controls = new QHBoxLayout;
    controls->addWidget(_chip);
    controls->addStretch(1);
    controls->addWidget(_send);
    _strip = new ProgressStrip(_gradientCtrl, card);
    // The card has a fixed height, so showing the strip does not resize the panel: its 4 px and
    // the 4 px of spacing come out of the description's row.
    _strip->hide();
    connect(_gradientCtrl, &QVariantAnimation::valueChanged, _strip, qOverload<>(&QWidget::update));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(10, 8, 10, 6);
    cardColumn->setSpacing(4);
    cardColumn->addLayout(inputRow, 1);
    cardColumn->addLayout(controls);
    cardColumn->addWidget(_strip);
    return card;
}

AiGenerateDialog::~AiGenerateDialog() = default;

// Loading outranks the text: the button stays a stop square whatever the description holds.
AiGenerateDialog::SendLook AiGenerateDialog::sendLook() const
{
    if (_loading)
        return SendLook::stop;
    return _hasInputText() ? SendLook::after : SendLook::before;
}

void AiGenerateDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A soft shadow under a white panel with a thin border.
    for (int i = 3; i >= 1; --i) {
        painter.setPen(QPen(QColor(0, 0, 0, 10 * (4 - i)), 1));
        painter.drawRoundedRect(QRectF(rect()).adjusted(i - 0.5, i - 0.5, -i + 0.5, -i + 0.5), 6, 6);
    }
    // The white panel begins 3 px inside the widget, which leaves a rim for the shadow; the layout
    // margins keep the contents clear of it.
    painter.setPen(QPen(border, 1));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(QRectF(rect()).adjusted(3.5, 3.5, -3.5, -3.5), 6, 6);
}

// Must be called after each change to the error text or its visibility, because the height is
// fixed and does not follow the layout by itself.
void AiGenerateDialog::_fitHeight()
{
    // Texts that wrap onto more lines (a long error, a longer language) make the panel taller rather than
    // press its rows onto each other.
    QLayout *column = layout();
    const int need =
        column->hasHeightForWidth() ? column->totalHeightForWidth(width()) : column->totalSizeHint().height();
    setFixedHeight(need);
}

bool AiGenerateDialog::_hasInputText() const
{
    // Blank space alone counts as no text, the same test that `_submit` makes.
    return !_description->toPlainText().trimmed().isEmpty();
}

void AiGenerateDialog::_onInputTextChanged()
{
    _send->update();
}

// Cancelling does not end the loading state here. The button stays a stop square until the answer
// reaches `_finish`.
void AiGenerateDialog::_onSendOrCancelTap()
{
    if (_loading) {
        if (_cancellation)
            _cancellation->cancel();
        return;
    }
    _submit();
}

// Locks the inputs and the close cross for the length of a request. The send button stays enabled,
// since it is the way to stop.
void AiGenerateDialog::_setLoading(bool loading)
{
    _loading = loading;
    _description->setReadOnly(loading);
    _description->setEnabled(!loading);
    _chip->setEnabled(!loading);
    _close->setEnabled(!loading);
    _strip->setVisible(loading);
    if (loading) {
        // -1 loops without end, as the length of a request is not known; `stop()` below ends it.
        _gradientCtrl->setLoopCount(-1);
        _gradientCtrl->start();
    } else {
        _gradientCtrl->stop();
        _gradientCtrl->setCurrentTime(0);
    }
    _send->update();
}

void AiGenerateDialog::_submit()
{
    const QString description = _description->toPlainText().trimmed();
    // An empty description leaves before any request state is touched, so there is nothing to
    // undo.
    if (description.isEmpty()) {
        setWrappedText(_error, trKey(QStringLiteral("ai_description_empty")));
        _error->show();
        _fitHeight();
        return;
    }
    // Each request gets its own cancellation, so a cancelled one cannot affect the next.
    _cancellation = new RequestCancellation;
    _cancellation->setParent(this);
    _error->clear();
    _error->hide();
    _fitHeight();
    // Must come before `_onGenerate`: if the answer arrived within that call, `_finish` would
    // clear the loading state first and this line would then set it for good.
    _setLoading(true);
    // The answer may come after the panel closed: the opener still applies it, the panel says nothing.
    const QPointer<AiGenerateDialog> alive(this);
    _onGenerate(description, _cancellation, _deepThinking, [alive](const AiGenerateResult &result) {
        if (alive)
            alive->_finish(result);
    });
}

// The outcomes are tested in order: cancelled, which says nothing, then an error, an unused
// result, and last whether there is a payload. An error stays in the panel as text; the later ones
// appear as a toast.
void AiGenerateDialog::_finish(const AiGenerateResult &result)
{
    // Deleted later rather than at once, because the code that is delivering this answer may still
    // be using it.
    if (_cancellation)
        _cancellation->deleteLater();
    _cancellation = nullptr;
    // Stands before the early returns so that every outcome unlocks the panel.
    _setLoading(false);
    if (result.cancelled)
        return;
    if (result.error) {
        setWrappedText(_error, trKey(QStringLiteral("ai_generate_failed"), {{QStringLiteral("msg"), *result.error}}));
        _error->show();
        _fitHeight();
        return;
    }
    if (result.unused) {
        Toast::showOver(this, *result.unused);
        return;
    }
    Toast::showOver(this, trKey(result.payload ? QStringLiteral("ai_generate_success")
                                               : QStringLiteral("ai_generate_failed_retry")));
}

void showAiGenerateDialog(QWidget *context, LabelPageServices::AiGenerate onGenerate)
{
    // Without a visible context nothing opens and `onGenerate` is dropped.
    if (!context || !context->isVisible())
        return;
    auto *dialog = new AiGenerateDialog(std::move(onGenerate));
    // Leaves 12 px to the right edge: in a layer 1200 px wide the 400 px panel starts at x = 788.
    const auto place = [dialog](PopupLayer *layer) { dialog->move(layer->width() - 12 - dialog->width(), 48); };
    PopupLayer *layer = openDimmedLayer(
        context, dialog, 0.0, [](const std::optional<QString> &) {}, place);
    // The layer is the context object of the connection, so the lambda cannot run once the layer
    // is gone.
    QObject::connect(dialog, &AiGenerateDialog::closeRequested, layer, [layer] { layer->closeWith(std::nullopt); });
}
