#include "app/qb_desktop_home_page.h"

#include "app/global_shortcuts.h"
#include "app/launch_args.h"
#include "app/top_bar.h"
#include "app/unsaved_label_tabs.h"
#include "editor/label_file_opening.h"
#include "editor/qb_label_page.h"
#include "home/home_page.h"
#include "model/home_provider.h"
#include "platform/save_shortcut_focus.h"
#include "platform/toast.h"

#include <QCloseEvent>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <utility>

QBDesktopHomePage::QBDesktopHomePage(QWidget *parent) : QWidget(parent)
{
    // The window itself is the focus node of the shortcuts: pages give the focus back to it, and a click on a part
    // that takes no keys leaves a field there. It is no stop of Tab: it has no look of its own to show the focus.
    setFocusPolicy(Qt::ClickFocus);

    _topBar = new TopBar(this);
    _pages = new QStackedWidget(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(_topBar);
    column->addWidget(_pages, 1);

    _shortcuts = new GlobalShortcuts(this, this);
    saveShortcutFocusNodeProvider().set(this);
    // A label opened again over a tab with unsaved changes is asked about over this window.
    askBeforeReopeningProvider() = [this](const QString &tabId, std::function<void(ReopenChoice)> done) {
        askBeforeReopeningLabelTab(this, tabId, std::move(done));
    };
    _tabsObservation = homePageViewModelProvider().observe(this, [this] { _followTabs(); });
    _followTabs();
    connect(&secondInstanceFilesController(), &SecondInstanceFilesController::filesArrived, this,
            &QBDesktopHomePage::openFilesByPaths);
}

QBDesktopHomePage::~QBDesktopHomePage()
{
    if (saveShortcutFocusNodeProvider().value() == this)
        saveShortcutFocusNodeProvider().set(nullptr);
    askBeforeReopeningProvider() = {};
}

QWidget *QBDesktopHomePage::getIndexPage(const PageItemModel &tab)
{
    if (tab.pageType == HomePageType::label)
        return new QBLabelPage(tab.id, tab.data);
    return new QBHomePage;
}

void QBDesktopHomePage::_followTabs()
{
    const HomePageViewModel &tabs = *homePageViewModelProvider().read();
    QHash<QString, QPointer<QWidget>> kept;
    int index = 0;
    for (const PageItemModel &tab : tabs.value()) {
        // A page belongs to its tab for the tab's whole life; a new tab always gets a new page.
        QPointer<QWidget> page = _pagesById.take(tab.id);
        if (!page)
            page = getIndexPage(tab);
        if (_pages->indexOf(page) != index) {
            _pages->removeWidget(page);
            _pages->insertWidget(index, page);
        }
        kept.insert(tab.id, page);
        ++index;
    }
    for (const QPointer<QWidget> &closed : std::as_const(_pagesById)) {
        if (closed) {
            _pages->removeWidget(closed);
            closed->deleteLater();
        }
    }
    _pagesById = kept;
    _pages->setCurrentIndex(tabs.getPageIndex());
    _pictures.follow(tabs.value());
}

void QBDesktopHomePage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (_shownOnce)
        return;
    _shownOnce = true;
    setFocus(Qt::OtherFocusReason);
    QTimer::singleShot(0, this, &QBDesktopHomePage::_openPendingFiles);
}

void QBDesktopHomePage::closeEvent(QCloseEvent *event)
{
    if (_closeSettled || !anyLabelTabUnsavedOrSaving())
        return QWidget::closeEvent(event);
    // The window stays while the user answers for each label with unsaved changes; it closes once all are settled.
    event->ignore();
    if (std::exchange(_askingBeforeClose, true))
        return;
    settleUnsavedLabelTabs(this, [window = QPointer<QBDesktopHomePage>(this)](bool settled) {
        if (!window)
            return;
        window->_askingBeforeClose = false;
        window->_closeSettled = settled;
        if (settled)
            window->close();
    });
}

void QBDesktopHomePage::_openPendingFiles()
{
    openFilesByPaths(std::exchange(pendingQblPaths(), {}));
}

void QBDesktopHomePage::openFilesByPaths(const QStringList &paths)
{
    if (paths.isEmpty()) {
        Q_EMIT filesOpened();
        return;
    }
    openLabelFilesAsTabs(paths, this, [this](const QStringList &failures) {
        if (!failures.isEmpty())
            Toast::showOver(this, failures.join(QLatin1Char('\n')));
        // The window's shortcuts keep the keyboard once the new tab has settled.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                setFocus(Qt::OtherFocusReason);
            Q_EMIT filesOpened();
        });
    });
}
