#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <memory>

// Where instances of the program meet: a lock file that decides the first instance and the local
// channel (a named pipe on Windows, a socket file elsewhere) on which it listens. Both are private to
// the user.
struct InstanceChannel {
    QString lockFilePath;
    QString serverName;
};

// The channel inside a given folder (tests use a private one).
InstanceChannel instanceChannelIn(const QString &folder);
// The user's channel: "qembra" in the user's runtime folder, or in $QEMBRA_INSTANCE_DIR when set.
InstanceChannel defaultInstanceChannel();

// The first instance's end of the channel: holds the lock for the life of the process and receives
// the argument lists of later starts.
class SingleInstanceHandler : public QObject {
    Q_OBJECT
public:
    explicit SingleInstanceHandler(const InstanceChannel &channel, QObject *parent = nullptr);

    // Takes the lock without waiting. True when this process is the first instance; it then listens
    // (a channel that cannot be opened is reported on the console and the program runs on without it).
    // True also, without listening, when the lock cannot be taken at all (no usable folder).
    bool becomeFirstInstance();

Q_SIGNALS:
    // A well-formed hand-over, on the user-interface thread.
    void argumentsReceived(const QStringList &arguments);

private:
    void _listen();
    void _serve(class QLocalSocket *socket);

    InstanceChannel _channel;
    QLockFile _lock;
    QLocalServer _server;
};

// A later start's side: writes the arguments to the running instance. False when nobody took them.
bool handOverToRunningInstance(const InstanceChannel &channel, const QStringList &arguments);

// The first instance gets a listening handler; a later start hands its arguments over and gets none,
// after which the process ends with exit code 0 whether or not the message arrived.
std::unique_ptr<SingleInstanceHandler> ensureSingleInstance(const QStringList &arguments,
                                                            const InstanceChannel &channel);
