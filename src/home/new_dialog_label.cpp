/*
 * Shows the dialog for a new label and turns the form's report into complete label data. Each
 * report replaces _settings and refreshes the preview; confirming passes the last one through
 * newLabelResult(), which fills gaps and limits sizes and columns. The popup layer answers with a
 * string only, so the label reaches the caller's callback through a shared optional, and any
 * answer but the confirming one gives the caller nothing.
 */
#include "home/new_dialog_label.h"

#include "editor/selected_label_commands.h"
#include "forms/dimmed_layer.h"
#include "forms/label_settings_form.h"
#include "home/new_label_preview.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int cardWidth = 782;
constexpr int formWidth = 450;
constexpr int previewHeight = 392;
const QString confirmed = QStringLiteral("confirm");

// What the dialog reads while the form has not reported yet.
Json defaultData()
{
    // These values repeat the fallbacks in newLabelResult(); change both together, or the
    // preview's first picture will differ from the label made.
    return decodeLabelJson(R"({"width":40.0,"height":30.0,"columns":1,"columnSpacing":2,"shape":0,
        "bgColor":"ffffff","bgAlpha":1.0,"bgImagePath":null})");
}

double realOr(const Json &map, const char *key, double fallback)
{
    // A missing key and a value of another type both give the fallback, so a width of "40" as text
    // is not read as a number.
    const auto it = map.find(key);
    return it != map.end() && it->is_number() ? it->get<double>() : fallback;
}

std::int64_t wholeOr(const Json &map, const char *key, std::int64_t fallback)
{
    // The cast drops the fraction, so 2.9 becomes 2.
    return std::int64_t(realOr(map, key, double(fallback)));
}

Json textOr(const Json &map, const char *key, const char *fallback)
{
    const auto it = map.find(key);
    return it != map.end() && it->is_string() ? *it : Json(fallback);
}

Json heldOr(const Json &map, const char *key, const Json &fallback)
{
    // Takes a value of whatever type it has: a null that is present stays null, and only a missing
    // key gives the fallback.
    const auto it = map.find(key);
    return it != map.end() ? *it : fallback;
}

} // namespace

Json newLabelResult(const Json &reported)
{
    // Covers a confirm before the form has reported anything, when there are no settings to read.
    const Json settings = reported.empty() ? defaultData() : reported;
    Json label = Json::object();
    label["name"] = textOr(settings, "name", "");
    // Out-of-range sizes are moved to the nearest limit and not refused: 5 becomes 10 and 1200
    // becomes 999.
    label["width"] = std::clamp(realOr(settings, "width", 40), 10.0, 999.0);
    label["height"] = std::clamp(realOr(settings, "height", 30), 10.0, 999.0);
    label["paper"] = textOr(settings, "paper", "gap");
    label["sizePreset"] = textOr(settings, "sizePreset", "40x30mm");
    // Made whole before it is limited: 10.7 gives 10, and 0 gives 1.
    label["columns"] = std::clamp<std::int64_t>(wholeOr(settings, "columns", 1), 1, 10);
    label["columnSpacing"] = std::clamp<std::int64_t>(wholeOr(settings, "columnSpacing", 2), 0, 10);
    label["hOffset"] = realOr(settings, "hOffset", 0.0);
    label["vOffset"] = realOr(settings, "vOffset", 0.0);
    label["bgColor"] = textOr(settings, "bgColor", "ffffff");
    label["bgAlpha"] = realOr(settings, "bgAlpha", 1.0);
    label["bgImagePath"] = heldOr(settings, "bgImagePath", nullptr);
    label["shape"] = heldOr(settings, "shape", 0);
    return label;
}

void NewLabelDialog::show(QWidget *context, std::function<void(std::optional<Json>)> done)
{
    // Shared by the confirm handler, which fills it, and the answer callback, which reads it after
    // show() has returned.
    auto result = std::make_shared<std::optional<Json>>();
    auto *card = new NewLabelDialog;
    PopupLayer *layer = openCentredDialog(
        context, card, 0.4,
        [result, done = std::move(done)](const std::optional<QString> &answer) {
            done(answer == confirmed ? *result : std::nullopt);
        },
        [card](QSize) { card->adjustSize(); });
    // The layer is the context of both connections, so they end with it.
    connect(card->_close, &QAbstractButton::clicked, layer, [layer] { layer->closeWith(std::nullopt); });
    connect(card->_confirm, &QPushButton::clicked, layer, [layer, card, result] {
        *result = newLabelResult(card->_settings);
        layer->closeWith(confirmed);
    });
}

void NewLabelDialog::showAndAddPage(QWidget *context)
{
    show(context, [](std::optional<Json> label) {
        if (label)
            addNewLabelPage(std::move(*label));
    });
}

NewLabelDialog::NewLabelDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("newLabelDialog"));
    setFixedWidth(cardWidth);

    QLabel *title = makeDialogTitle(trKey(QStringLiteral("dialog_new_label_title")), 16);
    _close = makeCloseCross(this, 16);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(16, 0, 12, 0);
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(_close);
    auto *headerBox = new QWidget;
    headerBox->setFixedHeight(42);
    headerBox->setLayout(header);

    // The report callback uses _preview, which is made further down, so the form must not report
    // from within its own constructor.
    _form = new LabelSettingsForm(
        std::make_shared<const Json>(Json::object()),
        [this](const Json &report) {
            _settings = report;
            _preview->setSettings(report);
        },
        {}, true, LabelFormLayout::twoColumn, nullptr);
    _form->setFixedWidth(formWidth);
    // The whole form shows at once: the dialog is as high as the form needs.
    if (auto *scroll = _form->findChild<QScrollArea *>(); scroll && scroll->widget())
        _form->setMinimumHeight(scroll->widget()->sizeHint().height());
    _preview = new NewLabelPreview;
    // Until the first report the preview shows the same values that a confirm would use.
    _preview->setSettings(defaultData());
    _preview->setFixedHeight(previewHeight);
    auto *body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(0);
    body->addWidget(_form, 0, Qt::AlignTop);
    // The form's width is fixed, so the preview gets the rest: 782 less the two margins of 1 and
    // the form's 450 leaves 330.
    body->addWidget(_preview, 1, Qt::AlignTop);

    _confirm = new QPushButton(trKey(QStringLiteral("dialog_confirm")));
    _confirm->setObjectName(QStringLiteral("newLabelConfirm"));
    _confirm->setFixedSize(362, 32);
    _confirm->setCursor(Qt::PointingHandCursor);
    _confirm->setDefault(true);
    _confirm->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                           " border-radius: 4px; font-size: 14px; }")
                                .arg(brand::css(brand::blue)));

    auto *column = new QVBoxLayout(this);
    // The margin of 1 at the sides and the top keeps the contents off the border that paintEvent()
    // draws.
    column->setContentsMargins(1, 1, 1, 16);
    column->setSpacing(8);
    column->addWidget(headerBox);
    column->addLayout(body);
    column->addWidget(_confirm, 0, Qt::AlignHCenter);
}

void NewLabelDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0xFFE3E5E8));
    painter.setBrush(Qt::white);
    // The inset of half a pixel puts the one-pixel line on the middle of the pixels, which keeps
    // it sharp and wholly inside the widget.
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
}
