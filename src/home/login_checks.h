#pragma once

#include <QString>

// The login checks, on trimmed text: a mainland mobile number, an e-mail address, and the password-mode
// account in China (either of the two).
bool loginPhoneOk(const QString &text);
bool loginEmailOk(const QString &text);
bool loginAccountOkPasswordCn(const QString &text);
