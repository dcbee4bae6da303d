#pragma once

#include <QString>
#include <QTemporaryDir>

#include <atomic>
#include <memory>

class QThread;
class CupsRelay;

// A slow print system: an address in front of the private CUPS daemon of scripts/test-services.sh that holds
// every request sent to it until the test lets them through, as a daemon that is busy or stopped. Its relay runs
// on a thread of its own, so it keeps holding and answering whatever the window's threads do.
class HeldCups {
public:
    // What answers the requests let through: the private daemon, or nothing (their connections close, as with
    // a stopped daemon).
    enum class Behind { privateDaemon, nothing };

    HeldCups();
    ~HeldCups();

    // Points the print system at the held address (before any thread has asked it). False when the private
    // daemon should be behind it but is not running; nothing is then behind it.
    bool use(Behind behind = Behind::privateDaemon);
    // Requests wait from now on, those already sent included, until answer().
    void hold();
    // Held requests and all later ones reach the daemon.
    void answer();
    // Requests sent since the last hold() that are still waiting for the daemon.
    int waitingRequests() const;

private:
    QTemporaryDir _folder;
    std::unique_ptr<QThread> _thread;
    CupsRelay *_relay = nullptr;
};
