/*
 * Looks through the program's sources for string literals that list most of the characters file
 * names cannot hold, and fails when one stands outside the file of the shared routine. A small
 * scanner pulls the literals out of each file, so that comments and character literals do not
 * count, and each literal is then judged by how many of the characters it contains. The real tree
 * must give no finds, while temporary one-file trees check that copies of the set are caught and
 * ordinary markup or patterns are not.
 */
#include "support/source_fixture.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The one file that makes a text into a file name.
const QString routineFile = QStringLiteral("services/label_file_name.cpp");

// The characters that file names cannot hold on some system. A literal that lists most of them is a set of
// characters to strip or replace: a file name being made safe.
const QString forbiddenInFileNames = QStringLiteral("<>:\"/\\|?*");
// Seven of the nine characters above. The markup row below holds six of them (< > : " / *) and
// passes; "<>:|?*\\" holds exactly seven and is found.
constexpr int forbiddenListed = 7;

// The string literals of C++ source text, escapes resolved as far as this test needs (a backslash keeps the
// character after it), comments and character literals passed over.
QStringList stringLiterals(const QString &code)
{
    // One pass with i at the start of the next token. Each branch moves i past the whole token, so
    // slashes inside a string never start a comment and quotes inside a comment never start a
    // string.
    QStringList literals;
    qsizetype i = 0;
    const qsizetype n = code.size();
    while (i < n) {
        const QStringView rest = QStringView(code).mid(i);
        if (rest.startsWith(u"//")) {
            i = code.indexOf(QLatin1Char('\n'), i);
            if (i < 0)
                break;
        } else if (rest.startsWith(u"/*")) {
            i = code.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0)
                break;
            i += 2;
        } else if (rest.startsWith(u"R\"")) {
            const qsizetype open = code.indexOf(QLatin1Char('('), i + 2);
            if (open < 0)
                break;
            // A raw literal ends only at its own delimiter: for R"x(a)x" the text between the
            // quote and the parenthesis is x, so the end is )x" and a plain quote inside does not
            // close it. Backslashes are kept as they stand.
            const QString close = QLatin1Char(')') + code.mid(i + 2, open - i - 2) + QLatin1Char('"');
            const qsizetype end = code.indexOf(close, open + 1);
            if (end < 0)
                break;
            literals << code.mid(open + 1, end - open - 1);
            i = end + close.size();
        } else if (code.at(i) == QLatin1Char('"') || code.at(i) == QLatin1Char('\'')) {
            // Character literals are read like strings but not kept; without this the quote in '"'
            // would open a string and swallow the code after it.
            const QChar quote = code.at(i);
            QString text;
            // Stopping at the line end limits an unclosed quote to the rest of its line.
            for (++i; i < n && code.at(i) != quote && code.at(i) != QLatin1Char('\n'); ++i) {
                if (code.at(i) == QLatin1Char('\\') && i + 1 < n)
                    ++i;
                text += code.at(i);
            }
            ++i;
            if (quote == QLatin1Char('"'))
                literals << text;
        } else {
            ++i;
        }
    }
    return literals;
}

// Counts different characters, not occurrences: a literal of seven slashes scores one.
bool listsForbiddenCharacters(const QString &literal)
{
    int listed = 0;
    for (const QChar ch : forbiddenInFileNames)
        listed += literal.contains(ch) ? 1 : 0;
    return listed >= forbiddenListed;
}

// Every source file under `srcDir`, but the routine's own, with a literal that lists the characters file
// names cannot hold, as "folder/file: literal".
QStringList fileNamesMadeSafeElsewhere(const QString &srcDir)
{
    QStringList found;
    const QDir root(srcDir);
    QDirIterator files(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        QFile file(files.next());
        const QString name = root.relativeFilePath(file.fileName());
        if (name == routineFile)
            continue;
        // Reported like a find, so that a file nobody could check does not let the test pass.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << name + QStringLiteral(" cannot be read");
            continue;
        }
        for (const QString &literal : stringLiterals(QString::fromUtf8(file.readAll()))) {
            if (listsForbiddenCharacters(literal))
                found << name + QStringLiteral(": ") + literal;
        }
    }
    // Files come from the iterator in no promised order; sorting keeps the report stable.
    found.sort();
    return found;
}

} // namespace

class TestFileNameRoutine : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fileNamesAreMadeSafeOnlyByTheirRoutine()
    {
        const QStringList found = fileNamesMadeSafeElsewhere(QStringLiteral(QEMBRA_SOURCE_DIR));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void sanitisersAreFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a copy of the set")
            << "editor/a.cpp" << QByteArray("static const QString forbidden = QStringLiteral(\"<>:\\\"/\\\\|?*\");\n")
            << QStringList{"editor/a.cpp: <>:\"/\\|?*"};
        QTest::newRow("a pattern of the set")
            << "print/a.cpp" << QByteArray("QRegularExpression bad(R\"([\\\\/:*?\"<>|])\");\n")
            << QStringList{"print/a.cpp: [\\\\/:*?\"<>|]"};
        // Holds the same set as the first row, so only the path makes the difference.
        QTest::newRow("the routine's own file")
            << "services/label_file_name.cpp" << QByteArray("QStringLiteral(\"<>:\\\"/\\\\|?*\");\n") << QStringList{};
        QTest::newRow("a comment naming the set")
            << "editor/a.h" << QByteArray("// < > : \" / \\ | ? * become \"_\"\n/* \"<>:\\\"/\\\\|?*\" */\nint a;\n")
            << QStringList{};
        QTest::newRow("markup and a pattern")
            << "home/a.cpp"
            << QByteArray("QString s = \"<span style=\\\"color:#E5484D\\\">*</span>\";\n"
                          "QRegularExpression n(\"^[+-]?(\\\\d+\\\\.?\\\\d*|\\\\.\\\\d+)$\");\n")
            << QStringList{};
        // The '"' comes first on purpose: if it opened a string, the literal after it would be cut
        // wrongly and missed.
        QTest::newRow("a quote character")
            << "model/a.cpp" << QByteArray("s.replace(QLatin1Char('\"'), QLatin1Char('_')); f(\"<>:|?*\\\\\");\n")
            << QStringList{"model/a.cpp: <>:|?*\\"};
    }

    void sanitisersAreFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, found);
        QTemporaryDir src;
        QVERIFY(writeSourceFixture(src.path(), file, text));
        QCOMPARE(fileNamesMadeSafeElsewhere(src.path()), found);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestFileNameRoutine)
#include "test_file_name_routine.moc"
