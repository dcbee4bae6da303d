/*
 * Each check matches the whole text against a pattern that is compiled once and kept, so callers
 * trim the text first.
 */
#include "home/login_checks.h"

#include <QRegularExpression>

bool loginPhoneOk(const QString &text)
{
    static const QRegularExpression phone(QStringLiteral("^1\\d{10}$"));
    return phone.match(text).hasMatch();
}

bool loginEmailOk(const QString &text)
{
    static const QRegularExpression email(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    return email.match(text).hasMatch();
}

bool loginAccountOkPasswordCn(const QString &text)
{
    return loginPhoneOk(text) || loginEmailOk(text);
}
