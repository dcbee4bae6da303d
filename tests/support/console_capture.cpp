#include "console_capture.h"

#include "support/test_main.h"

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
        {
            const QMutexLocker locked(&activeCapture->_lock);
            activeCapture->_lines << message;
        }
        // The test reads what it captures, so a warning here is one it expects and reaches the log as a note;
        // a painter warning stays a warning, and so a failure.
        const bool expected = type == QtWarningMsg && !test_main::isPainterWarning(message);
        if (activeCapture->_previous)
            activeCapture->_previous(expected ? QtInfoMsg : type, context, message);
    }
}

QStringList ConsoleCapture::lines() const
{
    const QMutexLocker locked(&_lock);
    return _lines;
}
