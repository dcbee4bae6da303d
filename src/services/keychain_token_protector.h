#pragma once

#include "services/token_protector.h"

#include <QtGlobal>

#ifndef Q_OS_WIN

// The token as a secret of the OS credential store (the Secret Service, KWallet or the macOS
// keychain through QtKeychain), under the key "qb_cloud_auth_token" of the given service name. It
// never falls back to a plain-text copy.
class KeychainTokenProtector : public TokenProtector {
public:
    explicit KeychainTokenProtector(QString serviceName = QStringLiteral("Qembra"));

    void read(Callback done) override;
    void write(const QString &token, Callback done) override;
    void remove(Callback done) override;

private:
    QString _serviceName;
};

#endif
