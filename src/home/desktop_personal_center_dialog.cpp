/*
 * Lays out a read-only card with a name line and a password line, paints its ground and opens it
 * in a dimmed layer. One flag, driven by the eye button, chooses which of two fixed texts the
 * password line shows. Both values are held as plain labels but are made as eliding ones, and the
 * casts in the password switch and the resize handler rely on that. The opener fits the width
 * first and takes the height from it.
 */
#include "home/desktop_personal_center_dialog.h"

#include "forms/dimmed_layer.h"
#include "forms/elided_label.h"
#include "home/home_avatar.h"
#include "home/home_icons.h"
#include "platform/brand_palette.h"
#include "platform/focus_frame.h"
#include "platform/translations.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Only the width has a limit of its own; the height follows the content up to the room in the
// window.
constexpr int maxWidth = 520;

// The button keeps the revealed state as its checked state: checked shows the crossed eye, since
// the next press hides the text again.
class EyeButton : public QAbstractButton {
public:
    explicit EyeButton(QWidget *parent) : QAbstractButton(parent)
    {
        setCheckable(true);
        setFixedSize(32, 32);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // 7 px off each side of the 32 px button leave an 18 px icon, the size of the icons at the
        // start of the rows.
        paintHomeIcon(painter, isChecked() ? HomeIcon::EyeCrossed : HomeIcon::Eye,
                      QRectF(rect()).adjusted(7, 7, -7, -7), QColor(0xFF6B7079));
        paintFocusFrame(painter, *this, 6);
    }
};

QLabel *iconLabel(HomeIcon icon)
{
    auto *label = new QLabel;
    label->setPixmap(homeIcon(icon, 18, QColor(brand::textSecondary)).pixmap(18, 18));
    return label;
}

QLabel *caption(const char *key)
{
    auto *label = new QLabel(trKey(QString::fromLatin1(key)));
    label->setStyleSheet(QStringLiteral("color: %1; font-size: 14px;").arg(brand::css(brand::textSecondary)));
    return label;
}

ElidedLabel *value()
{
    auto *label = new ElidedLabel;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = label->font();
    font.setPixelSize(15);
    font.setWeight(QFont::Medium);
    label->setFont(font);
    // The label's own width hint is ignored, so a long name is cut to the column instead of
    // widening the dialog.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

} // namespace

const QString DesktopPersonalCenterDialog::revealedPlaceholder = QStringLiteral("123456");

DesktopPersonalCenterDialog::DesktopPersonalCenterDialog(const QString &nickName, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("personalCenterDialog"));

    QLabel *title = makeDialogTitle(trKey(QStringLiteral("personal_center_title")), 18);
    _close = makeCloseCross(this, 24);
    auto *header = new QHBoxLayout;
    header->addWidget(title);
    header->addStretch(1);
    header->addWidget(_close);

    auto *name = value();
    // An empty name shows a dash, so the row never looks blank.
    name->setFullText(nickName.isEmpty() ? QStringLiteral("—") : nickName);
    _name = name;
    _password = value();
    _eye = new EyeButton(this);
    // Listening to toggled rather than clicked also covers a state set from code, so the flag and
    // the text follow the button either way.
    connect(_eye, &QAbstractButton::toggled, this, [this](bool revealed) {
        _revealed = revealed;
        _showPassword();
    });
    // No toggle has happened yet, so the masked text is put in by hand; the label must exist by
    // now.
    _showPassword();

    auto *rows = new QGridLayout;
    rows->setHorizontalSpacing(8);
    rows->setVerticalSpacing(16);
    rows->addWidget(iconLabel(HomeIcon::Person), 0, 0);
    rows->addWidget(caption("personal_label_username"), 0, 1);
    rows->addWidget(_name, 0, 2);
    rows->addWidget(iconLabel(HomeIcon::Lock), 1, 0);
    rows->addWidget(caption("personal_label_password"), 1, 1);
    rows->addWidget(_password, 1, 2);
    rows->addWidget(_eye, 1, 3);
    // The value labels ask for no width themselves and depend on this stretch for their room.
    rows->setColumnStretch(2, 1);
    rows->setColumnMinimumWidth(3, 32);

    auto *body = new QHBoxLayout;
    body->setSpacing(20);
    body->addWidget(new HomeAvatar(72), 0, Qt::AlignTop);
    body->addLayout(rows, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 20, 24);
    column->setSpacing(20);
    column->addLayout(header);
    column->addLayout(body);
}

void DesktopPersonalCenterDialog::_showPassword()
{
    // The cast holds because value() made the label; a plain QLabel put here would break it.
    static_cast<ElidedLabel *>(_password)->setFullText(_revealed ? revealedPlaceholder
                                                                 : trKey(QStringLiteral("personal_password_masked")));
}

void DesktopPersonalCenterDialog::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The name is cut again to fit the new width.
    static_cast<ElidedLabel *>(_name)->refresh();
}

void DesktopPersonalCenterDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintDialogCard(painter, this, 12);
}

void showDesktopPersonalCenterDialog(QWidget *context, const QString &nickName, std::function<void()> closed)
{
    if (!context || !context->isVisible()) {
        if (closed)
            closed();
        return;
    }
    auto *dialog = new DesktopPersonalCenterDialog(nickName);
    // The width is fixed before the height is asked for, because wrapped text gets taller as it
    // narrows. A layout without such text answers heightForWidth with -1, and then the size hint
    // is used. The result is capped by the room: a wanted height of 700 in a room of 600 gives
    // 600.
    const auto fit = [dialog](QSize area) {
        const QSize room = dialogSizeWithin(area, QSize(maxWidth, QWIDGETSIZE_MAX));
        dialog->setFixedWidth(room.width());
        const int wanted = dialog->heightForWidth(room.width());
        dialog->setFixedHeight(std::min(wanted > 0 ? wanted : dialog->sizeHint().height(), room.height()));
    };
    PopupLayer *layer = openCentredDialog(
        context, dialog, 0.4,
        [closed = std::move(closed)](const std::optional<QString> &) {
            if (closed)
                closed();
        },
        fit);
    // The dialog knows nothing of its layer, so the button is tied to it here; closing carries no
    // result.
    QObject::connect(dialog->closeButton(), &QAbstractButton::clicked, layer,
                     [layer] { layer->closeWith(std::nullopt); });
}
