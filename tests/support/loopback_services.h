#pragma once

#include "support/http_server.h"

#include <QTemporaryDir>

// The label and account services pointed at a loopback server, and the label folder at a fresh temporary one,
// for the life of this object.
class LoopbackServices {
public:
    LoopbackServices();
    ~LoopbackServices();
    LoopbackServices(const LoopbackServices &) = delete;
    LoopbackServices &operator=(const LoopbackServices &) = delete;

    TestHttpServer server;
    QTemporaryDir appData;
    // The label folder inside appData.
    QString labelFolder() const;
    // Answers every label save as a new cloud label ("c1", version 1) and any other request as an empty list.
    void answerSavesAsNewCloudLabels();
};
