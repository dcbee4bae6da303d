#pragma once

#include "services/service_result.h"

#include <QObject>
#include <QString>

#include <functional>

// The log-in clients of the account service: they request login codes and exchange a code or a
// password for the login token. They send no token, and a 401 is an error like any other (its "msg").
// The callers validate and trim the inputs; they are sent as given.
using CodeRequestDone = std::function<void(const ServiceFlag &)>;
using LoginDone = std::function<void(const ServiceResult<QString> &token)>;

class HuboEmailAuthApi {
public:
    static void sendLoginCode(const QString &email, QObject *context, CodeRequestDone done);
    static void loginWithEmail(const QString &email, const QString &code, QObject *context, LoginDone done);
};

// The phone requests are form-encoded.
class HuboPhoneAuthApi {
public:
    static void sendVerificationCode(const QString &phone, QObject *context, CodeRequestDone done);
    static void loginWithPhone(const QString &phone, const QString &code, QObject *context, LoginDone done);
};

class HuboPasswordAuthApi {
public:
    // `account` is a phone number or an e-mail address as the user typed it.
    static void loginWithPassword(const QString &account, const QString &password, QObject *context, LoginDone done);
};
