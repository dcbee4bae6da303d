/*
 * Looks a stored font key up in a small fixed table, where several keys can lead to the same
 * family.
 */
#include "elements/label_font_family.h"

std::optional<QString> labelFontFamilyForKey(const std::optional<QString> &key)
{
    if (!key)
        return std::nullopt;
    static const struct {
        const char *key;
        const char *family;
    } families[] = {
        {"microsoft_yahei", "Microsoft YaHei"}, {"simhei", "Microsoft YaHei"}, {"youyuan", "Microsoft YaHei"},
        {"simsun", "SimSun"},                   {"nsimsun", "SimSun"},         {"kaiti", "KaiTi"},
        {"lisu", "KaiTi"},                      {"fangsong", "FangSong"},
    };
    for (const auto &entry : families) {
        if (*key == QLatin1String(entry.key))
            return QString::fromLatin1(entry.family);
    }
    // The comparison above is case-sensitive, so "SimSun" misses the table and passes through as a
    // family name.
    return key;
}
