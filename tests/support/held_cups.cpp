/*
 * Puts a local socket between CUPS clients and a daemon, so a test can hold requests back and let
 * them through later. The relay lives in its own thread and keeps serving while the test's thread
 * is blocked in a CUPS call. The test side reaches it through blocking queued calls, so a hold or
 * release has taken effect when the call returns; only the waiting count is read directly, which
 * is why it is atomic. A daemon address has to be chosen with use() before holding or answering.
 */
#include "held_cups.h"

#include "test_cups.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <QThread>

// Relays each client's connection to the daemon's socket; the bytes a client sends wait while held.
class CupsRelay : public QObject {
public:
    // The server is a child of the relay so that it moves to the other thread together with it.
    explicit CupsRelay(QString daemonSocket) : _daemonSocket(std::move(daemonSocket)), _server(this)
    {
        connect(&_server, &QLocalServer::newConnection, this, &CupsRelay::_relayNewClients);
    }

    bool listen(const QString &path) { return _server.listen(path); }

    void setHeld(bool held)
    {
        _held = held;
        if (_held)
            return;
        // Walks a copy, because passing a link whose daemon side is unconnected removes it from
        // the list.
        for (const auto &link : QList(_links))
            _pass(*link);
        waiting = 0;
    }

    std::atomic<int> waiting = 0;

private:
    // One client connection, its counterpart towards the daemon and the bytes not yet forwarded.
    // The handlers share ownership with the list, so a link taken off the list stays valid for
    // them.
    struct Link {
        QLocalSocket *client;
        QLocalSocket *daemon;
        QByteArray held;
    };

    void _relayNewClients()
    {
        while (QLocalSocket *client = _server.nextPendingConnection()) {
            auto link = std::make_shared<Link>(Link{client, new QLocalSocket(this), {}});
            _links.append(link);
            connect(client, &QLocalSocket::readyRead, this, [this, link] {
                // Counts a connection once, at its first held bytes; later pieces of the same
                // request find the buffer filled.
                if (_held && link->held.isEmpty())
                    ++waiting;
                link->held += link->client->readAll();
                if (!_held)
                    _pass(*link);
            });
            connect(link->daemon, &QLocalSocket::connected, this, [this, link] {
                if (!_held)
                    _pass(*link);
            });
            // No daemon behind: a request let through finds the connection closed, as with a stopped daemon.
            connect(link->daemon, &QLocalSocket::errorOccurred, this, [this, link] {
                if (!_held)
                    _pass(*link);
            });
            connect(link->daemon, &QLocalSocket::readyRead, this,
                    [link] { link->client->write(link->daemon->readAll()); });
            const auto closeBoth = [this, link] {
                link->daemon->disconnectFromServer();
                _close(*link);
            };
            connect(client, &QLocalSocket::disconnected, this, closeBoth);
            connect(link->daemon, &QLocalSocket::disconnected, this, closeBoth);
            link->daemon->connectToServer(_daemonSocket);
        }
    }

    // A daemon side that is still connecting matches neither case: its bytes stay buffered until
    // the connected signal calls this again.
    void _pass(Link &link)
    {
        if (link.daemon->state() == QLocalSocket::UnconnectedState)
            _close(link);
        else if (link.daemon->state() == QLocalSocket::ConnectedState && !link.held.isEmpty())
            link.daemon->write(std::exchange(link.held, {}));
    }

    void _close(Link &link)
    {
        link.client->disconnectFromServer();
        // Deletion is deferred because this can run inside a signal of the very socket being
        // closed.
        link.client->deleteLater();
        link.daemon->deleteLater();
        _links.removeIf([&link](const std::shared_ptr<Link> &each) { return each.get() == &link; });
    }

    QString _daemonSocket;
    QLocalServer _server;
    QList<std::shared_ptr<Link>> _links;
    bool _held = false;
};

HeldCups::HeldCups() : _thread(std::make_unique<QThread>()) {}

HeldCups::~HeldCups()
{
    // The thread has to be finished before the relay is deleted from this one, or its handlers
    // could still be running.
    _thread->quit();
    _thread->wait();
    delete _relay;
}

bool HeldCups::use(Behind behind)
{
    const bool daemonRunning = behind == Behind::privateDaemon && useTestCups();
    // The daemon's address is read before CUPS_SERVER is pointed at the relay further down.
    // Without a daemon the path names a socket in the private folder on which this class never
    // listens.
    const QString daemonSocket = daemonRunning ? qEnvironmentVariable("CUPS_SERVER") : _folder.filePath("none.sock");
    const QString path = _folder.filePath("held.sock");
    _relay = new CupsRelay(daemonSocket);
    _relay->moveToThread(_thread.get());
    _thread->start();
    bool listening = false;
    // Listening is started in the relay's thread, where the server now lives; blocking makes the
    // captured result valid on the next line.
    QMetaObject::invokeMethod(
        _relay, [&] { listening = _relay->listen(path); }, Qt::BlockingQueuedConnection);
    if (!listening)
        qFatal("the held CUPS address %s cannot listen", qPrintable(path));
    qputenv("CUPS_SERVER", path.toLocal8Bit());
    // False only when a private daemon was asked for and did not start; the relay is in place even
    // then.
    return behind == Behind::nothing || daemonRunning;
}

void HeldCups::hold()
{
    QMetaObject::invokeMethod(_relay, [relay = _relay] { relay->setHeld(true); }, Qt::BlockingQueuedConnection);
}

void HeldCups::answer()
{
    QMetaObject::invokeMethod(_relay, [relay = _relay] { relay->setHeld(false); }, Qt::BlockingQueuedConnection);
}

int HeldCups::waitingRequests() const
{
    return _relay ? _relay->waiting.load() : 0;
}
