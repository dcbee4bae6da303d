#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

#include <memory>

class QTranslator;

// Localised texts from "assets/translations/<language>/*.json" (flat key → text maps, one file per area). Lookups fall
// back to English, then to the key itself. Named arguments are written as {name} in the text.
class Translations {
public:
    static Translations &instance();
    ~Translations();

    // Loads English and the given language ("en" or "zh"; other languages use English). Qt's own texts (file,
    // print and message dialogs) follow the language too, from the toolkit's translations installed with it and,
    // for the texts those lack, from keys "qt/<context>/<English text>" of our own.
    void load(const QString &translationsDir, const QString &language);
    QString language() const { return _language; }
    QString text(const QString &key, const QVariantMap &arguments = {}) const;

private:
    static QHash<QString, QString> readFile(const QString &path);
    static QHash<QString, QString> readLanguage(const QString &translationsDir, const QString &language);
    void _loadToolkitTexts();

    QString _language = QStringLiteral("en");
    QHash<QString, QString> _current;
    QHash<QString, QString> _english;
    std::unique_ptr<QTranslator> _toolkit;
    std::unique_ptr<QTranslator> _toolkitGaps;
};

// The language to use for the system locale: "zh" for any Chinese locale, "en" otherwise.
QString systemTranslationLanguage();

// Shorthand for Translations::instance().text.
QString trKey(const QString &key, const QVariantMap &arguments = {});
