#pragma once

#include <QHash>
#include <QString>
#include <QVariantMap>

// Localised texts from "assets/translations/<language>/*.json" (flat key → text maps, one file per area). Lookups fall
// back to English, then to the key itself. Named arguments are written as {name} in the text.
class Translations {
public:
    static Translations &instance();

    // Loads English and the given language ("en" or "zh"; other languages use English).
    void load(const QString &translationsDir, const QString &language);
    QString language() const { return _language; }
    QString text(const QString &key, const QVariantMap &arguments = {}) const;

private:
    static QHash<QString, QString> readFile(const QString &path);
    static QHash<QString, QString> readLanguage(const QString &translationsDir, const QString &language);

    QString _language = QStringLiteral("en");
    QHash<QString, QString> _current;
    QHash<QString, QString> _english;
};

// The language to use for the system locale: "zh" for any Chinese locale, "en" otherwise.
QString systemTranslationLanguage();

// Shorthand for Translations::instance().text.
QString trKey(const QString &key, const QVariantMap &arguments = {});
