#include "platform/word_breaks.h"

#include <QLabel>

#include <unicode/brkiter.h>
#include <unicode/unistr.h>

#include <memory>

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

} // namespace

QString keepWordsWhole(const QString &text)
{
    if (!holdsHan(text, 0, text.size()))
        return text;
    icu::BreakIterator *breaker = wordBreaker();
    if (!breaker)
        return text;
    const icu::UnicodeString unicode(false, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    breaker->setText(unicode);
    QString joined;
    joined.reserve(text.size() * 2);
    int32_t start = breaker->first();
    for (int32_t end = breaker->next(); end != icu::BreakIterator::DONE; start = end, end = breaker->next()) {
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
