/*
 * Names the test application and sends both settings formats to one temporary folder, removed with
 * the object; create it before any QSettings.
 */
#include "settings_sandbox.h"

#include <QCoreApplication>
#include <QSettings>

SettingsSandbox::SettingsSandbox()
{
    QCoreApplication::setOrganizationName(QStringLiteral("QembraTest"));
    QCoreApplication::setApplicationName(QStringLiteral("services"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _folder.path());
}
