#include "app/qembra_application.h"

#include "platform/assets.h"
#include "platform/translations.h"

#include <QApplication>
#include <QWidget>

int runQembra(int argc, char **argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Qembra"));
    QApplication::setOrganizationName(QStringLiteral("Qembra"));
    Translations::instance().load(assetPath(QStringLiteral("translations")), systemTranslationLanguage());

    QWidget window;
    window.setWindowTitle(trKey(QStringLiteral("Qembra")));
    window.setMinimumSize(1280, 800);
    window.show();
    return application.exec();
}
