/*
 * Builds a panel that lists shortcuts in sections side by side, each row pairing a translated
 * description with painted key chips. The table in shortcutSections drives it: the panel's
 * constructor makes one section view per entry, and that makes one ShortcutKeysView per row. A
 * keys view translates its pieces once, then works out their boxes anew whenever it is measured or
 * painted, so both follow the same rules. The panel does not close itself; it emits
 * closeRequested, which show connects to the popup layer.
 */
#include "home/shortcut_help_dialog.h"

#include "forms/dimmed_layer.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"
#include "platform/word_breaks.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Used both between the pieces of a line and between wrapped lines.
constexpr int chipGap = 6;
constexpr int chipHeight = 24;
// Layout and painting recognise a separator by comparing with this text, so any other spelling of
// it in the table would be drawn as a chip.
const QString plus = QStringLiteral("+");

// Measuring and painting both take their font from here; with different fonts the texts would no
// longer match their boxes.
QFont chipFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}

QWidget *sectionView(const ShortcutSection &section)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("shortcutSection"));
    auto *column = new QVBoxLayout(view);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(makeDialogTitle(trKey(QString::fromLatin1(section.titleKey)), 14));
    column->addSpacing(16);
    auto *rows = new QGridLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(0);
    rows->setVerticalSpacing(12);
    // The minimum column width and the fixed width of the labels make all chips of a section start
    // at the same x.
    rows->setColumnMinimumWidth(0, section.labelWidth);
    rows->setColumnStretch(1, 1);
    int line = 0;
    for (const ShortcutRow &row : section.rows) {
        auto *text = new QLabel;
        setWrappedText(text, trKey(QString::fromLatin1(row.textKey)));
        text->setFixedWidth(section.labelWidth);
        text->setStyleSheet(QStringLiteral("color: #4A4F57; font-size: 13px;"));
        rows->addWidget(text, line, 0, Qt::AlignTop);
        rows->addWidget(new ShortcutKeysView(row.keys), line, 1, Qt::AlignTop);
        ++line;
    }
    column->addLayout(rows);
    // The stretch takes the spare height, so a section with fewer rows keeps them at the top.
    column->addStretch(1);
    return view;
}

} // namespace

const QList<ShortcutSection> &shortcutSections()
{
    const auto ctrl = [](const char *key) { return QStringList{"Ctrl", plus, QString::fromLatin1(key)}; };
    // Built on the first call and kept, so the returned reference stays valid. It holds text keys
    // rather than translated texts; the translation happens each time the views are built.
    static const QList<ShortcutSection> sections{
        {"home_shortcuts_section_common",
         82,
         {{"home_shortcuts_save", ctrl("S")},
          {"home_shortcuts_print", ctrl("P")},
          {"home_shortcuts_undo", ctrl("Z")},
          {"home_shortcuts_redo", {"Ctrl", plus, "Shift", plus, "Z"}},
          {"home_shortcuts_copy", ctrl("C")},
          {"home_shortcuts_paste", ctrl("V")},
          {"home_shortcuts_cut", ctrl("X")},
          {"home_shortcuts_select_all", ctrl("A")},
          {"home_shortcuts_delete", ctrl("D")},
          {"home_shortcuts_clear_selection", {"Esc"}}}},
        {"home_shortcuts_section_element",
         102,
         {{"home_shortcuts_multi_select_label", ctrl("home_shortcuts_mouse_left_short")},
          {"home_shortcuts_multi_select_table", ctrl("home_shortcuts_mouse_left_short")},
          {"home_shortcuts_multi_select_table_range", {"Shift", plus, "home_shortcuts_mouse_left_short"}},
          {"home_shortcuts_text_bold", ctrl("B")},
          {"home_shortcuts_text_italic", ctrl("I")},
          {"home_shortcuts_text_underline", ctrl("U")},
          {"home_shortcuts_move_up", {QStringLiteral("↑")}},
          {"home_shortcuts_move_down", {QStringLiteral("↓")}},
          {"home_shortcuts_move_left", {QStringLiteral("←")}},
          {"home_shortcuts_move_right", {QStringLiteral("→")}}}},
        {"home_shortcuts_section_canvas",
         82,
         {{"home_shortcuts_canvas_zoom", ctrl("home_shortcuts_wheel")},
          {"home_shortcuts_canvas_drag", ctrl("home_shortcuts_mouse_left_long")},
          {"home_shortcuts_canvas_box_select", {"home_shortcuts_mouse_left_long_half"}}}},
    };
    return sections;
}

ShortcutKeysView::ShortcutKeysView(const QStringList &keys, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shortcutKeys"));
    // Gesture keys are text keys; literal keys have no translation and stay as they are.
    for (const QString &key : keys)
        _pieces.append(key.startsWith(QStringLiteral("home_shortcuts_")) ? trKey(key) : key);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

// Returns one box per piece in the order of _pieces; paintEvent relies on the matching indexes. A
// chip is its text plus 12 pixels but at least 28, so a text of 8 gives 28 and one of 30 gives 42,
// while a separator is just as wide as its text.
QList<QRectF> ShortcutKeysView::_layout(int width) const
{
    const QFontMetricsF metrics(chipFont(font()));
    QList<QRectF> boxes;
    double x = 0;
    double y = 0;
    for (const QString &piece : _pieces) {
        const double w =
            piece == plus ? metrics.horizontalAdvance(piece) : qMax(28.0, metrics.horizontalAdvance(piece) + 12);
        // With a width of 60, a chip of 42 and a separator of 8 end at 56 and stay; the next chip
        // would run from 62 to 90, so it moves to x 0, y 30. The test for x > 0 keeps a piece
        // wider than the view on its line instead of leaving an empty line before it.
        if (x > 0 && x + w > width) {
            x = 0;
            y += chipHeight + chipGap;
        }
        boxes.append(QRectF(x, y, w, chipHeight));
        x += w + chipGap;
    }
    return boxes;
}

int ShortcutKeysView::heightForWidth(int width) const
{
    const QList<QRectF> boxes = _layout(width);
    // The last piece is on the lowest line, so its bottom is the full height: 24 for one line, 54
    // for two.
    return boxes.isEmpty() ? 0 : qCeil(boxes.last().bottom());
}

QSize ShortcutKeysView::sizeHint() const
{
    // At this width nothing wraps in practice, so the hint is the size of the whole row on one
    // line.
    const QList<QRectF> boxes = _layout(QWIDGETSIZE_MAX);
    return QSize(boxes.isEmpty() ? 0 : qCeil(boxes.last().right()), chipHeight);
}

void ShortcutKeysView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(chipFont(font()));
    const QList<QRectF> boxes = _layout(width());
    for (qsizetype i = 0; i < boxes.size(); ++i) {
        if (_pieces[i] == plus) {
            painter.setPen(QColor(0xFF9AA0A8));
        } else {
            // The pen is off while the chip is filled, so it gets no outline, and is set again for
            // the text.
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0xFFF0F1F3));
            painter.drawRoundedRect(boxes[i], 4, 4);
            painter.setPen(QColor(brand::text));
        }
        painter.drawText(boxes[i], Qt::AlignCenter, _pieces[i]);
    }
}

void ShortcutHelpDialog::show(QWidget *context)
{
    auto *panel = new ShortcutHelpDialog;
    // The panel's size is fixed from the area passed in, so it is worked out by the callback
    // rather than once here.
    const auto fit = [panel](QSize area) {
        panel->setFixedSize(dialogSizeWithin(area, QSize(1080, 720), QSize(0, 0)));
    };
    PopupLayer *layer = openCentredDialog(context, panel, 0.35, {}, fit, fadeMs);
    layer->setAccessibleName(QStringLiteral("shortcut_overlay"));
    // The layer is the context of the connection, so the lambda cannot run after the layer is
    // gone.
    connect(panel, &ShortcutHelpDialog::closeRequested, layer, [layer] { layer->closeWith(std::nullopt); });
}

ShortcutHelpDialog::ShortcutHelpDialog(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("shortcutHelpDialog"));

    auto *header = new QWidget;
    header->setObjectName(QStringLiteral("shortcutHelpHeader"));
    // This height must match the grey band that paintEvent fills behind the header.
    header->setFixedHeight(50);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(20, 0, 16, 0);
    headerRow->addWidget(makeDialogTitle(trKey(QStringLiteral("home_shortcuts_dialog_title")), 16));
    headerRow->addStretch(1);
    QAbstractButton *close = makeCloseCross(header, 20);
    connect(close, &QAbstractButton::clicked, this, &ShortcutHelpDialog::closeRequested);
    headerRow->addWidget(close);

    auto *body = new QWidget;
    auto *sections = new QHBoxLayout(body);
    sections->setContentsMargins(20, 20, 20, 20);
    sections->setSpacing(12);
    // Equal stretch factors share the spare width evenly among the sections.
    for (const ShortcutSection &section : shortcutSections())
        sections->addWidget(sectionView(section), 1);
    auto *scroll = new QScrollArea;
    scroll->setWidget(body);
    // The body follows the width of the viewport, so narrow panels make the key rows wrap; there
    // is no horizontal scroll bar to reach anything cut off.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    // setWidget switches the body's background filling on, so this has to come after it; otherwise
    // the body would cover the painted card.
    body->setAutoFillBackground(false);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 4);
    column->setSpacing(0);
    column->addWidget(header);
    column->addWidget(scroll, 1);
}

void ShortcutHelpDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDialogCard(painter, this, 8);
    // Filled after the card, which would otherwise paint over the band.
    painter.fillRect(QRect(0, 0, width(), 50), QColor(brand::groundGrey));
}
