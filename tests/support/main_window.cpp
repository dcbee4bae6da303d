#include "main_window.h"

#include "app/qb_desktop_home_page.h"
#include "model/home_provider.h"
#include "platform/toast.h"
#include "platform/translations.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

void loadEnglishTranslations()
{
    Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + QStringLiteral("/translations"),
                                  QStringLiteral("en"));
}

void resetTabs()
{
    HomePageViewModel &tabs = *homePageViewModelProvider().read();
    for (const PageItemModel &tab : QList<PageItemModel>(tabs.value()))
        tabs.removePage(tab.id);
    tabs.selectPage(PageItemModel::homeId);
}

int tabCount()
{
    return int(homePageViewModelProvider().read()->value().size());
}

QString writeLabelFile(const QString &folder, const QString &name, const QByteArray &content)
{
    const QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

QString shownToast(QWidget *window)
{
    const Toast *toast = window->findChild<Toast *>();
    return toast ? toast->text() : QString();
}

std::unique_ptr<QBDesktopHomePage> showFreshMainWindow()
{
    resetTabs();
    auto window = std::make_unique<QBDesktopHomePage>();
    window->resize(1280, 800);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}
