/*
 * Searches the program's sources for keys passed literally to trKey and checks that the English
 * and Chinese translation files each have a text for them. The keys found are gathered first, then
 * compared with the key set of each language, and the gaps are reported together in one failure.
 * Sources and translations are both found from the folder above the one named by
 * QEMBRA_SOURCE_ASSETS, so that variable has to point into the source tree.
 */
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

namespace {

QString sourceRoot()
{
    return qEnvironmentVariable("QEMBRA_SOURCE_ASSETS") + QStringLiteral("/..");
}

// Every key of every translation file of one language.
QSet<QString> keysOf(const QString &language)
{
    QSet<QString> keys;
    // Only the JSON files directly in the language's folder are read; subfolders are not entered.
    QDirIterator files(sourceRoot() + QStringLiteral("/assets/translations/") + language, {QStringLiteral("*.json")});
    while (files.hasNext()) {
        QFile file(files.next());
        // A file that cannot be opened adds no keys, so keys found only there are reported as
        // missing. The same goes for invalid JSON, which parses to an empty object.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            // A blank text counts as no text, and so does a value that is not a string, since
            // toString() then gives an empty one.
            if (!it.value().toString().trimmed().isEmpty())
                keys.insert(it.key());
        }
    }
    return keys;
}

} // namespace

// Every key that the program's code looks up by a literal has a text in English and in Chinese.
class TestTranslationKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyLiteralKeyHasBothTexts()
    {
        // A whole literal key; a literal that only starts a key ("prefix_" + name) is left out.
        static const QRegularExpression lookup(
            QStringLiteral("trKey\\(\\s*(?:QStringLiteral\\(\\s*)?\"([^\"]+)\"(?!\\s*\\)?\\s*\\+)"));
        QMap<QString, QString> used; // key → first file using it
        QDirIterator sources(sourceRoot() + QStringLiteral("/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                             QDir::Files, QDirIterator::Subdirectories);
        while (sources.hasNext()) {
            const QString path = sources.next();
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            // Both trKey("a_b") and trKey(QStringLiteral("a_b")) yield a_b, while a closing quote
            // followed by a plus sign, with or without a bracket between, rules the match out.
            for (const QRegularExpressionMatch &match : lookup.globalMatch(text))
                used.insert(match.captured(1), QDir(sourceRoot()).relativeFilePath(path));
        }
        // With no sources found, nothing would be missing and the test would pass without checking
        // anything.
        QVERIFY2(used.size() > 20, "the sources were not found");
        const QSet<QString> english = keysOf(QStringLiteral("en"));
        const QSet<QString> chinese = keysOf(QStringLiteral("zh"));
        // Gaps are collected, not failed on one by one, so a single run names them all; a key
        // absent from both languages is listed twice.
        QStringList missing;
        for (auto it = used.begin(); it != used.end(); ++it) {
            if (!english.contains(it.key()))
                missing.append(QStringLiteral("%1 (en, used in %2)").arg(it.key(), it.value()));
            if (!chinese.contains(it.key()))
                missing.append(QStringLiteral("%1 (zh, used in %2)").arg(it.key(), it.value()));
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QStringLiteral(", "))));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestTranslationKeys)
#include "test_translation_keys.moc"
