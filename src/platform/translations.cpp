/*
 * Reads JSON tables of texts and answers lookups from them, for the program and for Qt's own
 * dialogs. load fills the English table and the current one, then swaps the translators installed
 * in the application. The second of these reads the current table by reference, so the tables and
 * translators live together in one shared instance. Lookups before the first load find empty
 * tables and return the key.
 */
#include "platform/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QtDebug>

namespace {

// Qt's texts that its own Chinese translation lacks (the file dialog's type column), from our table: the key of a
// text is "qt/" with its Qt context and its English text. Consulted before Qt's translation, which takes the rest.
class ToolkitTextGaps : public QTranslator {
public:
    explicit ToolkitTextGaps(const QHash<QString, QString> &texts) : _texts(texts) {}
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        // Both parts go into one arg() call, so a %1 within the English text is not taken for a
        // placeholder. A missing key gives a null string, on which Qt asks the next translator.
        return _texts.value(QStringLiteral("qt/%1/%2").arg(QLatin1String(context), QString::fromUtf8(sourceText)));
    }
    // The base class counts a translator without loaded data as empty, but this one answers from
    // the table.
    bool isEmpty() const override { return false; }

private:
    // Must outlive this object: the owner declares its table before the translators, so they are
    // destroyed first.
    const QHash<QString, QString> &_texts;
};

} // namespace

Translations &Translations::instance()
{
    static Translations translations;
    return translations;
}

// Defined here, where QTranslator is a complete type, as the unique_ptr members need for deletion.
Translations::~Translations() = default;

// A file that can't be read or parsed costs only its own texts: it is logged and gives an empty
// table. Values that are not strings are skipped.
QHash<QString, QString> Translations::readFile(const QString &path)
{
    QHash<QString, QString> texts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning().noquote() << "[Translations] cannot read" << path;
        return texts;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (!document.isObject()) {
        qWarning().noquote() << "[Translations] not a JSON object:" << path << error.errorString();
        return texts;
    }
    // object() returns a value, so one copy is kept for both iterators to belong to.
    const QJsonObject object = document.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.value().isString())
            texts.insert(it.key(), it.value().toString());
    }
    return texts;
}

QHash<QString, QString> Translations::readLanguage(const QString &translationsDir, const QString &language)
{
    QHash<QString, QString> texts;
    const QDir folder(translationsDir + QLatin1Char('/') + language);
    // Files are merged in name order and a later one replaces equal keys: with a key in both
    // a.json and b.json, the text from b.json stays.
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        texts.insert(readFile(folder.filePath(name)));
    return texts;
}

void Translations::load(const QString &translationsDir, const QString &language)
{
    _english = readLanguage(translationsDir, QStringLiteral("en"));
    _language = language == QStringLiteral("zh") ? language : QStringLiteral("en");
    // English is loaded in every case, as the fallback for keys the other language lacks.
    _current = _language == QStringLiteral("en") ? _english : readLanguage(translationsDir, _language);
    _loadToolkitTexts();
}

void Translations::_loadToolkitTexts()
{
    // The old pair goes first, so that a change back to English leaves Qt's built-in texts in
    // force.
    for (std::unique_ptr<QTranslator> *installed : {&_toolkitGaps, &_toolkit}) {
        if (*installed) {
            QCoreApplication::removeTranslator(installed->get());
            installed->reset();
        }
    }
    // Qt's own texts are English already.
    if (_language == QStringLiteral("en") || !QCoreApplication::instance())
        return;
    auto translator = std::make_unique<QTranslator>();
    // Only Qt's base module: its dialogs are the ones this program shows. The file is mapped, not read.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // If this fails, the table of gaps is not installed either, and Qt's dialogs stay English.
    if (!translator->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                          folder)) {
        qWarning().noquote() << "[Translations] no Qt translations for" << _language << "in" << folder;
        return;
    }
    QCoreApplication::installTranslator(translator.get());
    _toolkit = std::move(translator);
    _toolkitGaps = std::make_unique<ToolkitTextGaps>(_current);
    // Qt asks the translator installed last first, so this one must follow the toolkit's.
    QCoreApplication::installTranslator(_toolkitGaps.get());
}

QString Translations::text(const QString &key, const QVariantMap &arguments) const
{
    // An empty translation counts as missing and falls back too. Each argument then replaces every
    // occurrence of its name: "{n} files" with n = 3 becomes "3 files", and names without an
    // argument stay as written.
    QString text = _current.value(key);
    if (text.isEmpty())
        text = _english.value(key, key);
    for (auto it = arguments.begin(); it != arguments.end(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value().toString());
    return text;
}

QString systemTranslationLanguage()
{
    return QLocale::system().language() == QLocale::Chinese ? QStringLiteral("zh") : QStringLiteral("en");
}

QString trKey(const QString &key, const QVariantMap &arguments)
{
    return Translations::instance().text(key, arguments);
}
