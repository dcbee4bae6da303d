#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every console line written while it lives. The warnings among them are the test's to check: they
// fail nothing, except painter warnings (tests/support/test_main.h).
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    const QStringList &lines() const { return _lines; }
    QString text() const { return _lines.join(QLatin1Char('\n')); }

private:
    static void _handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    QStringList _lines;
    QtMessageHandler _previous;
};
