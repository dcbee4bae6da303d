/*
 * Writes source files for tests and searches source trees line by line. The search first runs each
 * file through a small scanner that blanks comments and literal texts, so that a predicate sees
 * code alone. Blanking replaces characters one for one and keeps line breaks, so line numbers
 * still fit the file on disk.
 */
#include "support/source_fixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

bool writeSourceFixture(const QString &root, const QString &path, const QByteArray &text)
{
    const QDir dir(root);
    // The folders have to exist first, as opening a file for writing does not create them.
    if (!dir.mkpath(QFileInfo(path).path()))
        return false;
    QFile file(dir.filePath(path));
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QString withoutComments(QString text, LiteralTexts literals)
{
    // Blanks the text of a literal where asked, its quotes and line breaks kept.
    const auto inLiteral = [&](qsizetype at) {
        if (literals == LiteralTexts::blank && text[at] != u'\n')
            text[at] = u' ';
    };
    enum class In { code, lineComment, blockComment, string, character, rawString } in = In::code;
    QString rawEnd;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
        switch (in) {
        case In::code:
            if (c == u'/' && next == u'/') {
                in = In::lineComment;
                // The second slash is blanked on the next step, as part of the comment.
                text[i] = u' ';
            } else if (c == u'/' && next == u'*') {
                in = In::blockComment;
                text[i] = text[i + 1] = u' ';
                ++i;
            } else if (c == u'"' && i > 0 && text[i - 1] == u'R') {
                const qsizetype open = text.indexOf(u'(', i);
                // The closing mark repeats the delimiter: for R"x(a)x" it is )x", and a lone quote
                // inside the text ends nothing.
                rawEnd = u')' + text.mid(i + 1, open - i - 1) + u'"';
                in = In::rawString;
                i = open;
            } else if (c == u'"') {
                in = In::string;
            } else if (c == u'\'' && !(i > 0 && text[i - 1].isLetterOrNumber())) {
                in = In::character; // not a digit separator
            }
            break;
        case In::lineComment:
            if (c == u'\n')
                in = In::code;
            else
                text[i] = u' ';
            break;
        case In::blockComment:
            if (c == u'*' && next == u'/') {
                text[i] = text[i + 1] = u' ';
                ++i;
                in = In::code;
            } else if (c != u'\n') {
                text[i] = u' ';
            }
            break;
        case In::string:
        case In::character:
            if (c == u'\\') {
                inLiteral(i);
                if (++i < text.size())
                    inLiteral(i);
            } else if (c == (in == In::string ? u'"' : u'\'')) {
                in = In::code;
            } else {
                inLiteral(i);
            }
            break;
        case In::rawString:
            if (QStringView(text).mid(i).startsWith(rawEnd)) {
                // The loop's own step passes the last character of the mark.
                i += rawEnd.size() - 1;
                in = In::code;
            } else {
                inLiteral(i);
            }
            break;
        }
    }
    return text;
}

QStringList sourceLinesWhere(const QString &root,
                             const std::function<bool(const QString &file, const QString &line)> &flags)
{
    QStringList found;
    const QDir dir(root);
    QDirIterator files(root, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        const QString name = dir.relativeFilePath(file.fileName());
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // Reported as a find, so that an unreadable file does not pass for one without
            // matches.
            found << name + QStringLiteral(" cannot be read");
            continue;
        }
        const QStringList lines =
            withoutComments(QString::fromUtf8(file.readAll()), LiteralTexts::blank).split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (flags(name, lines[i]))
                found << QStringLiteral("%1:%2: %3").arg(name).arg(i + 1).arg(lines[i].trimmed());
    }
    found.sort();
    return found;
}
