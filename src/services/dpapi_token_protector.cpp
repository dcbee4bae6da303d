/*
 * On Windows, seals the login token through the system and keeps it as text in the settings.
 * Writing turns the text into UTF-8, seals it, encodes it and adds the prefix; reading decides by
 * that prefix whether to undo those steps or take the value as it is. The work is done inside each
 * call, but the answer always arrives later through the event loop.
 */
#include "services/dpapi_token_protector.h"

#ifdef Q_OS_WIN

#include "services/platform_token_protector.h"

#include <QCoreApplication>
#include <QSettings>
#include <QTimer>

#include <dpapi.h>
#include <windows.h>

std::unique_ptr<TokenProtector> makePlatformTokenProtector()
{
    return std::make_unique<DpapiTokenProtector>();
}

static const QString protectedPrefix = QStringLiteral("dpapi:");

static std::optional<QByteArray> protectBytes(const QByteArray &plain)
{
    // The structure has no const pointer, hence the cast; the call only reads the input.
    DATA_BLOB input{static_cast<DWORD>(plain.size()), reinterpret_cast<BYTE *>(const_cast<char *>(plain.data()))};
    DATA_BLOB output{};
    // With prompts forbidden, the call fails instead of opening a window.
    if (!CryptProtectData(&input, L"Qembra login", nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(output.pbData), static_cast<int>(output.cbData));
    // Windows allocated this buffer, so it is released with LocalFree once its bytes are copied.
    LocalFree(output.pbData);
    return result;
}

static std::optional<QByteArray> unprotectBytes(const QByteArray &sealed)
{
    DATA_BLOB input{static_cast<DWORD>(sealed.size()), reinterpret_cast<BYTE *>(const_cast<char *>(sealed.data()))};
    DATA_BLOB output{};
    if (!CryptUnprotectData(&input, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output))
        return std::nullopt;
    QByteArray result(reinterpret_cast<const char *>(output.pbData), static_cast<int>(output.cbData));
    // The buffer holds the plain token and is wiped before its memory is given back.
    SecureZeroMemory(output.pbData, output.cbData);
    LocalFree(output.pbData);
    return result;
}

static void answerLater(TokenProtector::Callback done, TokenProtector::Answer answer)
{
    // Even with a zero delay the callback runs after the calling method has returned, so callers
    // can finish their own setup first.
    QTimer::singleShot(0, QCoreApplication::instance(), [done = std::move(done), answer] { done(answer); });
}

static TokenProtector::Answer settingsAnswer(QSettings &settings)
{
    // Changes may still be pending in memory; syncing first makes the status speak for this write
    // or removal.
    settings.sync();
    if (settings.status() != QSettings::NoError)
        return {TokenProtector::Status::Failed, std::nullopt, QStringLiteral("the settings store cannot be written")};
    return {};
}

void DpapiTokenProtector::read(Callback done)
{
    const QString stored = QSettings().value(QString::fromLatin1(cloudAuthTokenKey)).toString();
    Answer answer;
    if (!stored.startsWith(protectedPrefix)) {
        answer.token = stored.isEmpty() ? std::nullopt : std::optional<QString>(stored);
    } else if (const auto plain =
                   unprotectBytes(QByteArray::fromBase64(stored.mid(protectedPrefix.size()).toLatin1()))) {
        answer.token = QString::fromUtf8(*plain);
    } else {
        // An unreadable value is reported as a failure, not as an absent token, and stays stored.
        answer = {Status::Failed, std::nullopt, QStringLiteral("the stored login token cannot be unprotected")};
    }
    answerLater(std::move(done), answer);
}

void DpapiTokenProtector::write(const QString &token, Callback done)
{
    // Sealing comes before the settings are touched, so a failure leaves the earlier stored value
    // in place.
    const std::optional<QByteArray> sealed = protectBytes(token.toUtf8());
    if (!sealed)
        return answerLater(std::move(done),
                           {Status::Failed, std::nullopt, QStringLiteral("the login token cannot be protected")});
    QSettings settings;
    settings.setValue(QString::fromLatin1(cloudAuthTokenKey),
                      protectedPrefix + QString::fromLatin1(sealed->toBase64()));
    answerLater(std::move(done), settingsAnswer(settings));
}

void DpapiTokenProtector::remove(Callback done)
{
    QSettings settings;
    settings.remove(QString::fromLatin1(cloudAuthTokenKey));
    answerLater(std::move(done), settingsAnswer(settings));
}

#endif
