/*
 * Checks the conversions between what a service answers and what the program shows: JSON values to
 * integers and text, answer codes to the verdict "unauthorized", and error texts and source
 * numbers to captions. No request is sent; the answers are JSON literals parsed in place. The
 * translations are loaded once in English from the folder named by an environment variable. They
 * live in one shared object, so a test that loads another language has to load English again
 * before its checks.
 */
#include "platform/translations.h"
#include "services/service_answer.h"
#include "services/service_answer_readers.h"
#include "services/service_errors.h"
#include "services/service_texts.h"

#include "support/test_main.h"

#include <QRegularExpression>
#include <QtTest>

class TestServiceValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        // Must run before the tests that call trKey(), because they compare captions with the
        // texts of the loaded language.
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en");
    }

    // The values are JSON source text, so the parser decides their kind: 3 becomes an integer, 3.9
    // a real and "12" in quotes a string. An empty optional means the value has no integer
    // reading.
    void integerReading_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<std::optional<qint64>>("integer");
        QTest::newRow("integer") << QByteArray("3") << std::optional<qint64>(3);
        QTest::newRow("real cut toward zero") << QByteArray("3.9") << std::optional<qint64>(3);
        // Tells cutting from rounding down: -3.9 must give -3, where rounding down would give -4.
        QTest::newRow("negative real") << QByteArray("-3.9") << std::optional<qint64>(-3);
        QTest::newRow("text of digits") << QByteArray("\"12\"") << std::optional<qint64>(12);
        QTest::newRow("text with blanks") << QByteArray("\" 7 \"") << std::optional<qint64>(7);
        // Text is held to a stricter rule than numbers: the number 3.9 is cut to 3, but a text
        // that spells a real gives nothing.
        QTest::newRow("text of a real") << QByteArray("\"1.5\"") << std::optional<qint64>();
        QTest::newRow("other text") << QByteArray("\"v2\"") << std::optional<qint64>();
        QTest::newRow("boolean") << QByteArray("true") << std::optional<qint64>();
        QTest::newRow("null") << QByteArray("null") << std::optional<qint64>();
        // A qint64 ends near 9.2e18, and converting a larger real to it is undefined in C++, so
        // the range has to be checked before the conversion.
        QTest::newRow("huge real") << QByteArray("1e30") << std::optional<qint64>();
    }

    void integerReading()
    {
        QFETCH(QByteArray, value);
        QFETCH(std::optional<qint64>, integer);
        QCOMPARE(serviceInteger(Json::parse(value.toStdString())), integer);
    }

    // Scalars become their JSON spelling and a string loses its quotes. An object is written out
    // as compact JSON, while null and a missing key both give an empty optional, so callers cannot
    // tell those two apart.
    void textForm()
    {
        const Json answer = Json::parse(R"({"a":"x","b":12,"c":1.5,"d":false,"e":null,"f":{"k":[1]}})");
        QCOMPARE(readServiceText(answer, "a"), std::optional<QString>("x"));
        QCOMPARE(readServiceText(answer, "b"), std::optional<QString>("12"));
        QCOMPARE(readServiceText(answer, "c"), std::optional<QString>("1.5"));
        QCOMPARE(readServiceText(answer, "d"), std::optional<QString>("false"));
        QCOMPARE(readServiceText(answer, "e"), std::optional<QString>());
        QCOMPARE(readServiceText(answer, "f"), std::optional<QString>(R"({"k":[1]})"));
        QCOMPARE(readServiceText(answer, "missing"), std::optional<QString>());
    }

    void unauthorizedCodes_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("unauthorized");
        QTest::newRow("number") << QByteArray(R"({"code":401})") << true;
        QTest::newRow("real") << QByteArray(R"({"code":401.0})") << true;
        QTest::newRow("text") << QByteArray(R"({"code":"401"})") << true;
        // The text must match exactly: " 401" is not trimmed here, although serviceInteger reads "
        // 7 " as 7.
        QTest::newRow("text with blank") << QByteArray(R"({"code":" 401"})") << false;
        QTest::newRow("other code") << QByteArray(R"({"code":403})") << false;
        // Only the code counts; a message that happens to say 401 must not log the user out.
        QTest::newRow("no code") << QByteArray(R"({"msg":"401"})") << false;
    }

    void unauthorizedCodes()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, unauthorized);
        QCOMPARE(mapIndicatesUnauthorized(Json::parse(answer.toStdString())), unauthorized);
    }

    void cloudErrorsShownToTheUser()
    {
        // No error and an empty error both give an empty string, so a view has nothing to show.
        QCOMPARE(localizedCloudError(std::nullopt), QString());
        QCOMPARE(localizedCloudError(QString()), QString());
        // A text that is not one of the clients' own passes through unchanged, which lets a
        // message from the server reach the user.
        QCOMPARE(localizedCloudError(QStringLiteral("label not found")), QStringLiteral("label not found"));
        // The clients' own short texts read as sentences.
        for (const char *unreadable : {"invalid response", "no data", "no id in data"})
            QCOMPARE(localizedCloudError(QString::fromLatin1(unreadable)), trKey("service_error_unreadable_answer"));
        QCOMPARE(localizedCloudError(QStringLiteral("failed")), trKey("service_error_refused"));
        // The comparisons above hold even if trKey() finds no translation; the full stop at the
        // end shows that a real sentence was loaded.
        QVERIFY(trKey("service_error_unreadable_answer").endsWith(QLatin1Char('.')));
        const QString shown = localizedCloudError(QStringLiteral("cloud_unauthorized"));
        // Without this check, the comparison below would also pass for a missing translation that
        // comes back as its own key.
        QVERIFY(shown != QLatin1String("cloud_unauthorized"));
        QCOMPARE(shown, trKey("cloud_unauthorized"));
    }

    // Twelve texts in two languages make 24 rows. The list is kept by hand, so a new ServiceError
    // text is covered only once it is added here.
    void everyOwnTextIsSaidInTheUsersLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("text");
        const QLatin1StringView ownTexts[] = {
            ServiceError::cloudUnauthorized, ServiceError::invalidResponse,      ServiceError::failed,
            ServiceError::noData,            ServiceError::noIdInData,           ServiceError::noToken,
            ServiceError::networkError,      ServiceError::invalidId,            ServiceError::versionConflict,
            ServiceError::addressNotConfigured, ServiceError::addressNotValid, ServiceError::addressNotSecure};
        for (const char *language : {"en", "zh"}) {
            for (const QLatin1StringView text : ownTexts)
                QTest::addRow("%s, %s", language, text.data()) << QString::fromLatin1(language) << QString(text);
        }
    }

    // Each text of the clients' own reads as a sentence of the user's language wherever a view shows it (a save's
    // toast names it after its own words): in Chinese no English word is left but the scheme "https".
    void everyOwnTextIsSaidInTheUsersLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, text);
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", language);
        const QString shown = localizedCloudError(text);
        // English is loaded again before the first check, because a failing check leaves the
        // function at once and the tests after it expect English.
        Translations::instance().load(qEnvironmentVariable("QEMBRA_ASSETS") + "/translations", "en");
        QVERIFY(!shown.isEmpty());
        QVERIFY2(shown != text, qPrintable(shown));
        if (language == QLatin1String("zh")) {
            // remove() changes the string it is called on, so it works on a copy and the failure
            // message still shows the whole text.
            QVERIFY2(!QString(shown).remove(QStringLiteral("https")).contains(QRegularExpression("[A-Za-z]")),
                     qPrintable(shown));
        } else {
            // An English text must start with a capital and end with a full stop, which raw texts
            // such as "failed" or "no data" do not.
            QVERIFY2(shown.front().isUpper() && shown.endsWith(QLatin1Char('.')), qPrintable(shown));
        }
    }

    // Known numbers such as 1, 3 and 5 give fixed names, 0 means local, and an unlisted number
    // such as 7 falls to "unknown".
    void sourceCaptions()
    {
        QCOMPARE(labelSourceDisplayName(1), QStringLiteral("PC"));
        QCOMPARE(labelSourceDisplayName(5), QStringLiteral("Web"));
        QCOMPARE(labelSourceDisplayName(0), trKey("label_source_local"));
        QCOMPARE(labelSourceDisplayName(7), trKey("label_source_unknown"));
        QVERIFY(trKey("label_source_unknown") != QLatin1String("label_source_unknown"));
        // Without a source number the second argument decides: empty means local, and anything in
        // it, such as "c1", means the source is unknown. When a number is given, as in the last
        // case, the number wins.
        QCOMPARE(recentFileSourceLabel(std::nullopt, QString()), trKey("label_source_local"));
        QCOMPARE(recentFileSourceLabel(std::nullopt, QStringLiteral("c1")), trKey("label_source_unknown"));
        QCOMPARE(recentFileSourceLabel(3, QStringLiteral("c1")), QStringLiteral("Android"));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestServiceValues)
#include "test_service_values.moc"
