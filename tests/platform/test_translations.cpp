/*
 * Checks how a text is looked up: first in the loaded language, then in English, and last the key
 * itself is returned. The test writes small translation folders, one per language, and loads them
 * into the shared Translations instance, where a second load replaces the language of the first.
 */
#include "platform/translations.h"

#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestTranslations : public QObject {
    Q_OBJECT
private:
    static void write(const QString &path, const QByteArray &text)
    {
        // QFile does not create missing folders, so the language folder has to be made first.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

private Q_SLOTS:
    void lookupFallsBackToEnglishThenKey()
    {
        QTemporaryDir dir;
        write(dir.filePath("en/a.json"), R"({"hello":"Hello {name}","only_en":"English"})");
        write(dir.filePath("en/b.json"), R"({"bye":"Bye"})");
        write(dir.filePath("zh/a.json"), R"({"hello":"你好 {name}"})");
        Translations &translations = Translations::instance();
        // The Chinese folder holds only "hello", so "only_en" and "bye" have to come from English,
        // the latter from its second file.
        translations.load(dir.path(), QStringLiteral("zh"));
        QCOMPARE(translations.text("hello", {{"name", "Ann"}}), QStringLiteral("你好 Ann"));
        QCOMPARE(translations.text("only_en"), QStringLiteral("English"));
        QCOMPARE(translations.text("bye"), QStringLiteral("Bye"));
        QCOMPARE(translations.text("missing_key"), QStringLiteral("missing_key"));
        // There is no "fr" folder, so the language in force becomes English.
        translations.load(dir.path(), QStringLiteral("fr"));
        QCOMPARE(translations.language(), QStringLiteral("en"));
        QCOMPARE(translations.text("hello", {{"name", "Bo"}}), QStringLiteral("Hello Bo"));
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
