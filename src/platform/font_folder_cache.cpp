/*
 * Has fontconfig add the folder from its valid cache, then picks that folder's files out of the
 * application font set; without fontconfig or such a cache the map stays empty.
 */
#include "platform/font_folder_cache.h"

#include <QDir>
#include <QFileInfo>

#ifdef QEMBRA_HAS_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

QHash<QString, QString> cachedFontFolderFamilies(const QString &folder)
{
    QHash<QString, QString> families;
#ifdef QEMBRA_HAS_FONTCONFIG
    const QByteArray path = QFile::encodeName(QDir(folder).absolutePath());
    // Points into `path`, which must outlive both calls below.
    const auto *dir = reinterpret_cast<const FcChar8 *>(path.constData());
    // Without a cache fontconfig would read every file of the folder, far slower than registering the few a
    // start needs.
    if (!FcDirCacheValid(dir) || !FcConfigAppFontAddDir(nullptr, dir))
        return families;
    const FcFontSet *fonts = FcConfigGetFonts(nullptr, FcSetApplication);
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        // The pattern keeps ownership of both strings, so they are copied and not freed.
        FcChar8 *file = nullptr;
        FcChar8 *family = nullptr;
        int index = 0;
        // Further faces of a collection have a non-zero index, so the first face names the file.
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) != FcResultMatch
            || FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch
            || FcPatternGetInteger(fonts->fonts[i], FC_INDEX, 0, &index) != FcResultMatch || index != 0)
            continue;
        const QFileInfo info(QFile::decodeName(reinterpret_cast<const char *>(file)));
        // The application set can also hold fonts added from other folders.
        if (QDir(info.absolutePath()) == QDir(folder))
            families.insert(info.fileName(), QString::fromUtf8(reinterpret_cast<const char *>(family)));
    }
#else
    Q_UNUSED(folder);
#endif
    return families;
}
