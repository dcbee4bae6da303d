#pragma once

#include "services/token_protector.h"

#include <QtGlobal>

#ifdef Q_OS_WIN

// The token encrypted for the current Windows user (DPAPI) and kept in the settings store under
// "qb_cloud_auth_token" as "dpapi:" and Base64. A value stored there without that prefix is a plain
// token of an earlier version and is still read.
class DpapiTokenProtector : public TokenProtector {
public:
    void read(Callback done) override;
    void write(const QString &token, Callback done) override;
    void remove(Callback done) override;
};

#endif
