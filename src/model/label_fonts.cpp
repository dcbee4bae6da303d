#include "model/label_fonts.h"

#include "model/element_kinds.h"
#include "model/label_table_data.h"
#include "model/map_readers.h"
#include "platform/assets.h"
#include "platform/font_folder_cache.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QRecursiveMutex>
#include <QSet>
#include <QStringList>

namespace {

// A family the labels name, and the font files (under "assets/fonts", copied there from Debian's font
// packages by the build) whose families stand in for it, in fallback order.
struct LabelFamilyFonts {
    const char *family;
    QStringList assetFiles;
};

const QList<LabelFamilyFonts> &labelFamilyFonts()
{
    static const QList<LabelFamilyFonts> table = {
        {"SimSun", {QStringLiteral("assets/fonts/simsun.ttf")}},
        {"Microsoft YaHei", {QStringLiteral("assets/fonts/msyh.ttf")}},
        {"KaiTi", {QStringLiteral("assets/fonts/simkai.ttf")}},
        // The FangSong face covers traditional characters only; simplified ones come from the Song face.
        {"FangSong", {QStringLiteral("assets/fonts/simfang.ttf"), QStringLiteral("assets/fonts/simsun.ttf")}},
        // The default face has no Chinese characters; they come from the sans-serif Chinese face.
        {"DejaVu Sans", {QStringLiteral("assets/fonts/msyh.ttf")}},
    };
    return table;
}

const QStringList &defaultFontFiles()
{
    static const QStringList files = {QStringLiteral("assets/fonts/DejaVuSans.ttf"),
                                      QStringLiteral("assets/fonts/DejaVuSans-Bold.ttf")};
    return files;
}

} // namespace

QStringList labelFontAssetFiles()
{
    QStringList files = defaultFontFiles();
    for (const LabelFamilyFonts &entry : labelFamilyFonts())
        files += entry.assetFiles;
    files.removeDuplicates();
    return files;
}

namespace {

// Asset file → the family its registration gave.
QHash<QString, QString> &registeredFamilies()
{
    static QHash<QString, QString> families;
    return families;
}

// Text may be laid out on worker threads (a capture draws its elements side by side). The lock is
// recursive: registering tells the program the font database changed, and what that redraws asks again.
QRecursiveMutex &registrationMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

void registerFamilyKey(const Json &key)
{
    if (key.is_string())
        ensureLabelFamilyRegistered(
            labelFontFamily(fontFamilyKeyToPainter(QString::fromStdString(key.get<std::string>()))));
}

void registerFamiliesNamedIn(const Json &value)
{
    if (value.is_array()) {
        for (const Json &item : value)
            registerFamiliesNamedIn(item);
        return;
    }
    if (!value.is_object())
        return;
    for (const auto &[key, item] : value.items()) {
        if (key == "fontFamily")
            registerFamilyKey(item);
        else
            registerFamiliesNamedIn(item);
    }
}

void applySubstitutions()
{
    for (const LabelFamilyFonts &entry : labelFamilyFonts()) {
        QStringList substitutes;
        for (const QString &file : entry.assetFiles) {
            const QString family = registeredFamilies().value(file);
            if (!family.isEmpty() && family != QLatin1String(entry.family) && !substitutes.contains(family))
                substitutes.append(family);
        }
        QFont::removeSubstitutions(QLatin1String(entry.family));
        if (!substitutes.isEmpty())
            QFont::insertSubstitutions(QLatin1String(entry.family), substitutes);
    }
}

// Takes the family the system's font matching already knows a shipped file by, from its cache of the fonts
// folder, so that the file is not read; false when it has no such cache or the toolkit does not list it.
// The toolkit's list is searched first: hasFamily resolves the name as an alias through font matching,
// about two milliseconds of a start. It still answers for a family the list names with its foundry.
bool adoptCachedRegistration(const QString &assetFile)
{
    static const QHash<QString, QString> cached = cachedFontFolderFamilies(assetPath(QStringLiteral("assets/fonts")));
    const QString family = cached.value(QFileInfo(assetFile).fileName());
    if (family.isEmpty()
        || !(QFontDatabase::families().contains(family, Qt::CaseInsensitive) || QFontDatabase::hasFamily(family)))
        return false;
    registeredFamilies().insert(assetFile, family);
    return true;
}

void rememberRegistration(const QString &assetFile, int fontId)
{
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (!families.isEmpty())
        registeredFamilies().insert(assetFile, families.first());
}

} // namespace

std::optional<QString> fontFamilyKeyToPainter(const std::optional<QString> &key)
{
    if (!key)
        return std::nullopt;
    static const QHash<QString, QString> families = {
        {QStringLiteral("microsoft_yahei"), QStringLiteral("Microsoft YaHei")},
        {QStringLiteral("simhei"), QStringLiteral("Microsoft YaHei")},
        {QStringLiteral("youyuan"), QStringLiteral("Microsoft YaHei")},
        {QStringLiteral("simsun"), QStringLiteral("SimSun")},
        {QStringLiteral("nsimsun"), QStringLiteral("SimSun")},
        {QStringLiteral("kaiti"), QStringLiteral("KaiTi")},
        {QStringLiteral("lisu"), QStringLiteral("KaiTi")},
        {QStringLiteral("fangsong"), QStringLiteral("FangSong")},
    };
    return families.value(*key, *key);
}

QString labelDefaultFontFamily()
{
    return QStringLiteral("DejaVu Sans");
}

QString labelFontFamily(const std::optional<QString> &family)
{
    return family.value_or(labelDefaultFontFamily());
}

void ensureLabelFamilyRegistered(const QString &family)
{
    // Every text layout asks, so the answer for a family seen before is one lookup.
    const QMutexLocker lock(&registrationMutex());
    static QSet<QString> families;
    if (families.contains(family))
        return;
    families.insert(family);
    // The default family's files come first: every family falls back to them for characters it lacks.
    QStringList files = defaultFontFiles();
    for (const LabelFamilyFonts &entry : labelFamilyFonts())
        if (QLatin1String(entry.family) == labelDefaultFontFamily() || QLatin1String(entry.family) == family)
            for (const QString &file : entry.assetFiles)
                if (!files.contains(file))
                    files.append(file);
    static QSet<QString> attempted;
    bool added = false;
    for (const QString &file : std::as_const(files)) {
        if (registeredFamilies().contains(file) || attempted.contains(file))
            continue;
        attempted.insert(file);
        if (adoptCachedRegistration(file)) {
            added = true;
            continue;
        }
        const int id = QFontDatabase::addApplicationFont(assetPath(file));
        if (id < 0) {
            qWarning("[LabelFonts] cannot load font asset %s", qPrintable(file));
            continue;
        }
        rememberRegistration(file, id);
        added = true;
    }
    if (added)
        applySubstitutions();
}

QStringList interfaceFontFamilies()
{
    ensureLabelFamilyRegistered(labelDefaultFontFamily());
    const QMutexLocker lock(&registrationMutex());
    QStringList families = {labelDefaultFontFamily()};
    // The default family is substituted by the Chinese face; naming it as well keeps it where a
    // platform's font matching prefers its own fallbacks over substitutions.
    families.append(QFont::substitutes(labelDefaultFontFamily()));
    return families;
}

bool registerLabelFontData(const QString &assetFile, const QByteArray &bytes)
{
    const QMutexLocker lock(&registrationMutex());
    if (registeredFamilies().contains(assetFile))
        return true;
    if (!adoptCachedRegistration(assetFile)) {
        const int id = QFontDatabase::addApplicationFontFromData(bytes);
        if (id < 0)
            return false;
        rememberRegistration(assetFile, id);
    }
    applySubstitutions();
    return true;
}

void ensureLabelFamiliesRegisteredFor(const Json &labelData)
{
    ensureLabelFamilyRegistered(labelDefaultFontFamily());
    registerFamiliesNamedIn(labelData);
    // Table cells that name no family are laid out in the table's own or its default one.
    const Json *elements = findMapValue(labelData, "elements");
    if (!elements || !elements->is_array())
        return;
    for (const Json &element : *elements) {
        try {
            if (element.is_object() && labelElementKind(element) == ElementKind::Table)
                registerFamilyKey(tableEffectiveTextStyleMapAt(element, -1, -1)["fontFamily"]);
        } catch (const LabelError &) {
            // A damaged element is left out of the drawing, which reports it.
        }
    }
}
