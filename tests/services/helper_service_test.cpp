/*
 * Records Qt's messages in the live capture object while still passing them on to the handler
 * installed before, and points QSettings at the sandbox's own folder.
 */
#include "helper_service_test.h"

#include <QCoreApplication>

// The message handler has no object of its own, so it finds its capture here; a second capture
// would take the first one's place.
static ConsoleCapture *activeCapture = nullptr;

ConsoleCapture::ConsoleCapture()
{
    activeCapture = this;
    _previous = qInstallMessageHandler(&ConsoleCapture::_handler);
}

ConsoleCapture::~ConsoleCapture()
{
    qInstallMessageHandler(_previous);
    activeCapture = nullptr;
}

void ConsoleCapture::_handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (activeCapture) {
        activeCapture->_lines << message;
        if (activeCapture->_previous)
            activeCapture->_previous(type, context, message);
    }
}

SettingsSandbox::SettingsSandbox()
{
    QCoreApplication::setOrganizationName(QStringLiteral("QembraTest"));
    QCoreApplication::setApplicationName(QStringLiteral("services"));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, _folder.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, _folder.path());
}
