/*
 * Builds the card once, with all three text pages in a stack, and afterwards only switches between
 * them. State comes in through showUser() alone, which picks the page and sets the avatar, the
 * cursor and the card's clickability to match. Clicks go out as signals: the card's own click asks
 * for the login, and the name row on the user page asks for the menu.
 */
#include "home/home_user_card.h"

#include "forms/busy_spinner.h"
#include "forms/elided_label.h"
#include "home/home_avatar.h"
#include "platform/brand_palette.h"
#include "platform/translations.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The values are indexes into _texts, so their order must match the order in which the constructor
// adds the pages.
enum Page { guestPage, loadingPage, userPage };

// A stack as tall as its shown page needs at its width, so that the page's wrapped texts get their lines.
class WrappingStack : public QStackedWidget {
public:
    // A layout asks heightForWidth() only when this is true, so the answer follows the shown page.
    // currentWidget() is null while the stack is empty.
    bool hasHeightForWidth() const override { return currentWidget() && currentWidget()->hasHeightForWidth(); }
    int heightForWidth(int width) const override
    {
        return currentWidget() ? currentWidget()->heightForWidth(width) : QStackedWidget::heightForWidth(width);
    }
};

} // namespace

HomeUserCard::HomeUserCard(QWidget *parent) : ClickableCard(QStringLiteral("homeUserCard"), true, parent)
{
    // The card does what it shows: the guest's card logs in; the user's name opens the user's menu.
    connect(this, &ClickableCard::clicked, this, &HomeUserCard::loginWanted);
    _avatar = new HomeAvatar(52, false);
    _texts = new WrappingStack;
    // Added in the order of Page. _buildUser() also sets _name and _phone, which showUser() writes
    // to whichever page is shown, so all pages must exist from the start.
    _texts->addWidget(_buildGuest());
    _texts->addWidget(_buildLoading());
    _texts->addWidget(_buildUser());

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(12);
    row->addWidget(_avatar);
    row->addWidget(_texts, 1);
}

QWidget *HomeUserCard::_buildGuest()
{
    auto *guest = new QWidget;
    auto *column = new QVBoxLayout(guest);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(sidebarText(trKey(QStringLiteral("guest_not_logged_in")), 17, QColor(0xFF1F2329), true));
    column->addWidget(sidebarText(trKey(QStringLiteral("guest_login_prompt")), 13, QColor(brand::textSecondary)));
    return guest;
}

QWidget *HomeUserCard::_buildLoading()
{
    auto *loading = new QWidget;
    auto *row = new QHBoxLayout(loading);
    row->setContentsMargins(0, 0, 0, 0);
    auto *spinner = new BusySpinner(20, 2);
    spinner->setFixedHeight(40);
    row->addWidget(spinner, 0, Qt::AlignLeft);
    return loading;
}

QWidget *HomeUserCard::_buildUser()
{
    auto *nameRow = new ClickableCard(QStringLiteral("homeUserNameRow"), false);
    nameRow->setCursor(Qt::PointingHandCursor);
    connect(nameRow, &ClickableCard::clicked, this, &HomeUserCard::menuWanted);
    _nameRow = nameRow;
    _name = new ElidedLabel;
    QFont nameFont = _name->font();
    nameFont.setPixelSize(17);
    nameFont.setWeight(QFont::DemiBold);
    _name->setFont(nameFont);
    _name->setObjectName(QStringLiteral("homeUserName"));
    auto *nameLine = new QHBoxLayout(nameRow);
    nameLine->setContentsMargins(0, 0, 0, 0);
    nameLine->setSpacing(4);
    // The name takes the width that the arrow leaves, which keeps the arrow at the right end of
    // the row.
    nameLine->addWidget(_name, 1);
    nameLine->addWidget(new DropArrow);
    _phone = sidebarText(QString(), 13, QColor(brand::textSecondary));
    _phone->setObjectName(QStringLiteral("homeUserPhone"));

    auto *user = new QWidget;
    auto *column = new QVBoxLayout(user);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addWidget(nameRow);
    column->addWidget(_phone);
    return user;
}

void HomeUserCard::showUser(bool loggedIn, bool loading, const QString &name, const QString &maskedPhone)
{
    _avatar->setLoggedIn(loggedIn);
    // The name row has a hand cursor of its own and keeps it while the card round it shows the
    // arrow.
    setCursor(loggedIn ? Qt::ArrowCursor : Qt::PointingHandCursor);
    // The login is tested first, so loading counts only for a logged-in user: loggedIn false with
    // loading true still gives the guest's page.
    _texts->setCurrentIndex(!loggedIn ? guestPage : loading ? loadingPage : userPage);
    setClickable(!loggedIn);
    _texts->updateGeometry(); // the card takes the height of the page now shown
    _name->setFullText(name);
    // An empty number becomes one blank, so that the label still holds a line of text under the
    // name.
    _phone->setText(maskedPhone.isEmpty() ? QStringLiteral(" ") : maskedPhone);
}
