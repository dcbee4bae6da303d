#include "platform/word_breaks.h"

#include <QLabel>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr char16_t wordJoiner = 0x2060;

bool isHan(char32_t codePoint)
{
    return QChar::script(codePoint) == QChar::Script_Han;
}

bool holdsHan(const QString &text, qsizetype from, qsizetype to)
{
    for (qsizetype i = from; i < to;) {
        const char32_t codePoint = text.at(i).isHighSurrogate() && i + 1 < to
                                       ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                       : char32_t(text.at(i).unicode());
        if (isHan(codePoint))
            return true;
        i += codePoint > 0xFFFF ? 2 : 1;
    }
    return false;
}

// One word breaker a thread: making one reads ICU's dictionaries.
icu::BreakIterator *wordBreaker()
{
    thread_local const std::unique_ptr<icu::BreakIterator> breaker = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createWordInstance(icu::Locale("zh"), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return breaker.get();
}

// A word of one Han character (one or two UTF-16 units).
bool isSingleHan(const QString &text, int32_t start, int32_t end)
{
    const qsizetype length = end - start;
    return (length == 1 || (length == 2 && text.at(start).isHighSurrogate())) && holdsHan(text, start, end);
}

// The words of `text` as ICU's dictionary finds them, as [start, end) pairs.
std::vector<std::pair<int32_t, int32_t>> dictionaryWords(icu::BreakIterator &breaker, const QString &text)
{
    const icu::UnicodeString unicode(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    breaker.setText(unicode);
    std::vector<std::pair<int32_t, int32_t>> words;
    int32_t start = breaker.first();
    for (int32_t end = breaker.next(); end != icu::BreakIterator::DONE; start = end, end = breaker.next())
        words.emplace_back(start, end);
    return words;
}

// ICU's dictionary gives a word it does not know as its characters one by one: a number and its measure word
// (两列, 三个), and common words it lacks (间距, 云端, 对齐). Characters that stand alone next to each other are
// therefore read as one word, up to this many; a longer run (a name, rare words) keeps its breaks, so that it still
// fits a narrow column.
constexpr std::size_t longestJoinedRun = 6;

std::vector<std::pair<int32_t, int32_t>> withLoneCharactersJoined(const QString &text,
                                                                  std::vector<std::pair<int32_t, int32_t>> words)
{
    std::vector<std::pair<int32_t, int32_t>> joined;
    for (std::size_t i = 0; i < words.size();) {
        std::size_t end = i;
        while (end < words.size() && isSingleHan(text, words[end].first, words[end].second))
            ++end;
        if (end - i >= 2 && end - i <= longestJoinedRun) {
            joined.emplace_back(words[i].first, words[end - 1].second);
            i = end;
        } else {
            const std::size_t next = std::max(end, i + 1);
            joined.insert(joined.end(), words.begin() + qsizetype(i), words.begin() + qsizetype(next));
            i = next;
        }
    }
    return joined;
}

} // namespace

QString keepWordsWhole(const QString &text)
{
    if (!holdsHan(text, 0, text.size()))
        return text;
    icu::BreakIterator *breaker = wordBreaker();
    if (!breaker)
        return text;
    QString joined;
    joined.reserve(text.size() * 2);
    for (const auto &[start, end] : withLoneCharactersJoined(text, dictionaryWords(*breaker, text))) {
        const bool join = holdsHan(text, start, end);
        for (int32_t i = start; i < end; ++i) {
            const QChar c = text.at(i);
            // Between two characters of the word, never inside a surrogate pair.
            if (join && i > start && !c.isLowSurrogate())
                joined.append(QChar(wordJoiner));
            joined.append(c);
        }
    }
    return joined;
}

void setWrappedText(QLabel *label, const QString &text)
{
    label->setWordWrap(true);
    label->setText(keepWordsWhole(text));
}
