/*
 * Turns a label title into a base name that file systems accept, joins it to a folder, and finds a
 * free numbered variant of a name. The cleaning steps depend on their order: forbidden characters
 * are replaced first, then the name is trimmed, cut and trimmed again, and only that result is
 * tested for being empty or a device name. Whether a name is taken is left to the caller's
 * callback.
 */
#include "services/label_file_name.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

// Room for the extension and a suffix such as " (12)" within the 255 bytes of a file name.
static constexpr int maxBaseNameUtf8Bytes = 200;

// The embeddings, overrides and isolates of bidirectional text: "label\u202Egnp.qbl" would show as
// "labellbq.png".
static bool isBidiControl(QChar ch)
{
    const char16_t code = ch.unicode();
    return (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069);
}

static bool isForbidden(QChar ch)
{
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    return ch.category() == QChar::Other_Control || reserved.contains(ch) || ch == QChar::LineSeparator
           || ch == QChar::ParagraphSeparator || isBidiControl(ch);
}

static QString trimmedName(QString name)
{
    // Stripping dots can expose blanks and the reverse, so passes repeat until one changes
    // nothing: ". .a" becomes " .a", then "a".
    for (;;) {
        const QString before = name;
        name = name.trimmed();
        while (name.endsWith(QLatin1Char('.')))
            name.chop(1);
        while (name.startsWith(QLatin1Char('.')))
            name.remove(0, 1);
        if (name == before)
            return name;
    }
}

static bool isWindowsDeviceName(const QString &name)
{
    static const QRegularExpression device(QStringLiteral("^(con|prn|aux|nul|com[0-9]|lpt[0-9])$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // Only the part before the first dot counts, so "con.backup" matches while "console" does not.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed();
    return device.match(stem).hasMatch();
}

static QString cutToUtf8Bytes(const QString &name, int maxBytes)
{
    int bytes = 0;
    int end = 0;
    while (end < name.size()) {
        // A surrogate pair is measured and kept as one unit: after 199 ASCII letters a four-byte
        // emoji would reach 203, so the cut falls before it, never inside.
        const bool pair = name.at(end).isHighSurrogate() && end + 1 < name.size() && name.at(end + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const int size = QStringView(name).mid(end, units).toUtf8().size();
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        end += units;
    }
    return name.left(end);
}

QString labelFileBaseName(const QString &title, const QString &emptyName)
{
    QString name = QString::fromUtf8(title.toUtf8()); // a lone surrogate becomes U+FFFD
    for (QChar &ch : name) {
        if (isForbidden(ch))
            ch = QLatin1Char('_');
    }
    // The first trim keeps outer blanks and dots from using up the byte limit; the second removes
    // those the cut leaves at the end.
    name = trimmedName(cutToUtf8Bytes(trimmedName(name), maxBaseNameUtf8Bytes));
    if (name.isEmpty())
        return emptyName;
    if (isWindowsDeviceName(name))
        name.prepend(QLatin1Char('_'));
    return name;
}

std::optional<QString> labelFilePathForTitle(const QString &folder, const QString &title)
{
    const QDir dir(folder);
    const QString path = dir.filePath(labelFileBaseName(title) + QStringLiteral(".qbl"));
    if (QFileInfo(path).absolutePath() != QDir::cleanPath(dir.absolutePath()))
        return std::nullopt;
    return path;
}

std::optional<QString> firstFreeNumberedName(const QString &name, const std::function<bool(const QString &)> &taken,
                                             int limit)
{
    for (int n = 0; n <= limit; ++n) {
        // The bare name is tried first, so a limit of 2 allows three candidates: "Tag", "Tag (1)"
        // and "Tag (2)".
        const QString candidate = n == 0 ? name : QStringLiteral("%1 (%2)").arg(name).arg(n);
        if (!taken(candidate))
            return candidate;
    }
    return std::nullopt;
}
