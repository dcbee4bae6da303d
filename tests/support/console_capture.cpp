#include "console_capture.h"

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
