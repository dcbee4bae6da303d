/*
 * Checks that fonts in a folder become known to the program through the folder's fontconfig cache,
 * and that a folder with no cache or an outdated one yields no families. Each test fills a
 * temporary folder with a renamed copy of the shipped font, runs fc-cache on it where the case
 * calls for a cache, and then asks cachedFontFolderFamilies. The order matters: the cache has to
 * be made after the font is written, and the outdated case comes from adding a file after that.
 */
#include "platform/assets.h"
#include "platform/font_folder_cache.h"

#include "support/test_main.h"
#include "support/tool_run.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The shipped default face renamed in its name table (same length, so every offset holds): a family no
// system has installed, so that only the folder can make it known.
QByteArray renamedFont()
{
    QFile file(assetPath(QStringLiteral("assets/fonts/DejaVuSans.ttf")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // A font's name table also holds names as big-endian 16-bit units, so each ASCII letter
    // becomes a zero byte and then the letter: "De" gives 00 44 00 65.
    const auto utf16 = [](const char *text) {
        QByteArray wide;
        for (const char *c = text; *c; ++c)
            wide.append('\0').append(*c);
        return wide;
    };
    // Both names have 11 characters, so 11 bytes replace 11 here and 22 replace 22 in the wide
    // form below.
    bytes.replace("DejaVu Sans", "Qembra Font");
    bytes.replace(utf16("DejaVu Sans"), utf16("Qembra Font"));
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

void cacheFolder(const QString &folder)
{
    // The -f option makes fc-cache scan the folder again even if its cache looks up to date.
    QCOMPARE(runTool(QStringLiteral("fc-cache"), {QStringLiteral("-f"), folder}).exitCode, 0);
}

} // namespace

class TestFontFolderCache : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void aFolderWithoutAValidCacheIsLeftToTheCaller_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("changedSince");
        QTest::newRow("never cached") << false << false;
        QTest::newRow("changed since its cache") << true << true;
    }

    void aFolderWithoutAValidCacheIsLeftToTheCaller()
    {
        QFETCH(bool, cached);
        QFETCH(bool, changedSince);
        QTemporaryDir folder;
        writeFile(folder.filePath(QStringLiteral("qembra_font.ttf")), renamedFont());
        if (cached)
            cacheFolder(folder.path());
        // Written after fc-cache ran, so the existing cache knows nothing of this second file.
        if (changedSince)
            writeFile(folder.filePath(QStringLiteral("added.ttf")), renamedFont());
        QVERIFY(cachedFontFolderFamilies(folder.path()).isEmpty());
    }

    void aCachedFolderMakesItsFontsKnownByFamily()
    {
        QTemporaryDir folder;
        writeFile(folder.filePath(QStringLiteral("qembra_font.ttf")), renamedFont());
        cacheFolder(folder.path());

        const QHash<QString, QString> families = cachedFontFolderFamilies(folder.path());
        // The result maps the bare file name, without the folder's path, to the family.
        QCOMPARE(families,
                 (QHash<QString, QString>{{QStringLiteral("qembra_font.ttf"), QStringLiteral("Qembra Font")}}));
        // The toolkit lists the family and lays text out in it, though no file was registered with it.
        QVERIFY(QFontDatabase::hasFamily(QStringLiteral("Qembra Font")));
        // QFontInfo tells which font was really matched; a fallback would show up here under
        // another family name.
        QCOMPARE(QFontInfo(QFont(QStringLiteral("Qembra Font"))).family(), QStringLiteral("Qembra Font"));
    }
};

QEMBRA_TEST_MAIN(TestFontFolderCache)
#include "test_font_folder_cache.moc"
