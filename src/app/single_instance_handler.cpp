#include "app/single_instance_handler.h"

#include "app/hand_over_message.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QtDebug>

namespace {

// A writer that connects and then stalls must not hold a connection open for ever.
constexpr int connectionTimeoutMs = 5000;
// A later start waits this long for a first instance that is still opening its channel.
constexpr int handOverTimeoutMs = 2000;

QString userInstanceFolder()
{
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::TempLocation);
#else
    // $XDG_RUNTIME_DIR, or a 0700 folder that Qt makes for the user: never the shared /tmp itself.
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
#endif
}

} // namespace

InstanceChannel instanceChannelIn(const QString &folder)
{
    const QDir dir(folder);
    return {dir.filePath(QStringLiteral("qembra.lock")), dir.filePath(QStringLiteral("qembra"))};
}

InstanceChannel defaultInstanceChannel()
{
    const QString overrideFolder = qEnvironmentVariable("QEMBRA_INSTANCE_DIR");
    if (!overrideFolder.isEmpty())
        return instanceChannelIn(overrideFolder);
    InstanceChannel channel = instanceChannelIn(userInstanceFolder());
#ifdef Q_OS_WIN
    // The pipe \\.\pipe\qembra; its access list admits only the user.
    channel.serverName = QStringLiteral("qembra");
#endif
    return channel;
}

SingleInstanceHandler::SingleInstanceHandler(const InstanceChannel &channel, QObject *parent)
    : QObject(parent), _channel(channel), _lock(channel.lockFilePath)
{
    // The lock lives as long as the first instance; only a dead owner makes it stale, never its age.
    _lock.setStaleLockTime(0);
    _server.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = _server.nextPendingConnection())
            _serve(socket);
    });
}

bool SingleInstanceHandler::becomeFirstInstance()
{
    QDir().mkpath(QFileInfo(_channel.lockFilePath).absolutePath());
    if (_lock.tryLock(0)) {
        _listen();
        return true;
    }
    if (_lock.error() == QLockFile::LockFailedError)
        return false;
    // Without a usable lock folder nobody can tell who came first; the program must still start.
    qWarning().noquote() << "[SingleInstance] cannot take the instance lock" << _channel.lockFilePath
                         << "; running without hand-overs";
    return true;
}

void SingleInstanceHandler::_listen()
{
    // Holding the lock, any socket file left under the name belongs to a crashed instance.
    QLocalServer::removeServer(_channel.serverName);
    if (!_server.listen(_channel.serverName))
        qWarning().noquote() << "[SingleInstance] cannot open the hand-over channel:" << _server.errorString();
}

void SingleInstanceHandler::_serve(QLocalSocket *socket)
{
    socket->setParent(this);
    socket->setReadBufferSize(handOverMessageLimit);
    auto message = std::make_shared<QByteArray>();
    auto tooLong = std::make_shared<bool>(false);
    auto drain = [socket, message, tooLong] {
        if (*tooLong)
            return;
        message->append(socket->read(handOverMessageLimit - message->size()));
        if (message->size() >= handOverMessageLimit) {
            *tooLong = true;
            qWarning().noquote() << "[SingleInstance] hand-over message too long, dropped";
            socket->abort();
        }
    };
    connect(socket, &QLocalSocket::readyRead, this, drain);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket, message, tooLong, drain] {
        drain();
        socket->deleteLater();
        if (*tooLong)
            return;
        if (const std::optional<QStringList> arguments = decodeHandOverMessage(*message))
            Q_EMIT argumentsReceived(*arguments);
        else
            qWarning().noquote() << "[SingleInstance] hand-over message is not a JSON array of texts, dropped";
    });
    QTimer::singleShot(connectionTimeoutMs, socket, [socket] { socket->abort(); });
    drain();
}

bool handOverToRunningInstance(const InstanceChannel &channel, const QStringList &arguments)
{
    const QByteArray message = encodeHandOverMessage(arguments);
    if (message.size() >= handOverMessageLimit) {
        qWarning().noquote() << "[SingleInstance] arguments too long to hand over";
        return false;
    }
    QLocalSocket socket;
    const QDeadlineTimer deadline(handOverTimeoutMs);
    for (;;) {
        socket.connectToServer(channel.serverName, QIODevice::WriteOnly);
        if (socket.waitForConnected(int(deadline.remainingTime())))
            break;
        if (deadline.hasExpired()) {
            qWarning().noquote() << "[SingleInstance] no running instance took the arguments:" << socket.errorString();
            return false;
        }
        QThread::msleep(50);
    }
    socket.write(message);
    bool written = true;
    while (written && socket.bytesToWrite() > 0)
        written = socket.waitForBytesWritten(int(deadline.remainingTime()));
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(deadline.remainingTime()));
    return written;
}

std::unique_ptr<SingleInstanceHandler> ensureSingleInstance(const QStringList &arguments,
                                                            const InstanceChannel &channel)
{
    auto handler = std::make_unique<SingleInstanceHandler>(channel);
    if (handler->becomeFirstInstance())
        return handler;
    handOverToRunningInstance(channel, arguments);
    return nullptr;
}
