#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtGlobal>

// Collects every console line written while it lives, by any thread (print jobs log from workers). The warnings among them are the test's to check: they
// fail nothing, except painter warnings (tests/support/test_main.h).
class ConsoleCapture {
public:
    ConsoleCapture();
    ~ConsoleCapture();
    QStringList lines() const;
    QString text() const { return lines().join(QLatin1Char('\n')); }

private:
    static void _handler(QtMsgType type, const QMessageLogContext &context, const QString &message);
    mutable QMutex _lock;
    QStringList _lines;
    QtMessageHandler _previous;
};
