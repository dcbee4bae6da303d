/*
 * Reads C++ sources as plain text and lists the lines that compare a symbology name outside the
 * table's own file. Each file is taken line by line: the trailing comment is cut off, the quoted
 * literals are picked out, and a literal is reported when it is a name of the table and its line
 * compares it or uses it as a key. The same search serves both tests. One runs it over the real
 * source folder and wants no finding; the other runs it over a temporary folder with one written
 * file and wants exact findings, so a pattern that stops matching is noticed.
 */
#include "model/code_symbology.h"

#include "support/source_fixture.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The file that holds the symbology table; only it may compare a symbology name.
const QStringList tableFiles{QStringLiteral("model/code_symbology.h"), QStringLiteral("model/code_symbology.cpp")};

// Every name of the table, lower-cased: stored names, aliases and the forms' labels.
QSet<QString> symbologyNames()
{
    // The set is built from the live table, so a symbology added there is searched for without a
    // change here.
    QSet<QString> names;
    for (const SymbologyTraits &row : labelSymbologies()) {
        // A null pointer has to be skipped: fromLatin1 would turn it into an empty string, and a
        // plain comparison with "" would then count as a symbology name.
        for (const char *name : {row.name, row.alias, row.shownName})
            if (name)
                names.insert(QString::fromLatin1(name).toLower());
    }
    return names;
}

// The line without its trailing comment; a "//" inside a text literal stays.
QString codeOf(const QString &line)
{
    bool inText = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        // Inside a literal a backslash takes the next character with it, so that an escaped quote
        // does not end the text and a "//" after it is still seen as text.
        if (c == QLatin1Char('\\') && inText)
            ++i;
        else if (c == QLatin1Char('"'))
            inText = !inText;
        else if (!inText && c == QLatin1Char('/') && line.mid(i, 2) == QLatin1String("//"))
            return line.left(i);
    }
    return line;
}

// A literal compared on its line (==, !=, a string method that compares or searches), or one that keys a row of a
// hand-written table ({"name", value}). Writing a name as a value (`element["barcodeType"] = "code128"`) is not
// a comparison.
bool comparesOrKeys(const QString &code, const QRegularExpressionMatch &literal)
{
    // An operator or method anywhere on the line counts, on either side of the literal, so
    // `"PDF417" != name` is found as well. A single = does not match.
    static const QRegularExpression comparison(
        QStringLiteral("[=!]=|\\b(compare|contains|startsWith|endsWith|indexOf)\\s*\\("));
    // Applied to what follows the closing quote: perhaps the parenthesis of QStringLiteral, then a
    // comma, one bare value and the closing brace. `"ean8"), 7}` fits; a quoted value such as
    // `"qrCodeType", "qr_code"}` does not.
    static const QRegularExpression keyed(QStringLiteral("^\\s*\\)?\\s*,\\s*[\\w:.\\-]+\\s*\\}"));
    return comparison.match(code).hasMatch() || keyed.match(code.mid(literal.capturedEnd())).hasMatch();
}

// Every line of `srcDir` outside the table's file that compares a symbology name, as "folder/file:line compares
// "name"".
QStringList symbologyNameComparisons(const QString &srcDir)
{
    static const QRegularExpression literal(QStringLiteral("\"([^\"\\\\]*)\""));
    const QSet<QString> names = symbologyNames();
    QStringList found;
    const QDir root(srcDir);
    QDirIterator files(srcDir, {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = root.relativeFilePath(files.next());
        // The path is relative to `srcDir`, so the exemption holds for a fixture folder as well as
        // for the real one.
        if (tableFiles.contains(path))
            continue;
        QFile file(root.filePath(path));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            // An unreadable file becomes a finding, so the check fails instead of passing over
            // lines it could not see.
            found << path + QStringLiteral(" cannot be read");
            continue;
        }
        int lineNumber = 0;
        while (!file.atEnd()) {
            const QString code = codeOf(QString::fromUtf8(file.readLine()));
            ++lineNumber;
            for (const QRegularExpressionMatch &match : literal.globalMatch(code)) {
                // Looked up in lower case but reported as written, which makes the finding easy to
                // search for in the source.
                const QString text = match.captured(1).toLower();
                if (names.contains(text) && comparesOrKeys(code, match))
                    found << QStringLiteral("%1:%2 compares \"%3\"").arg(path).arg(lineNumber).arg(match.captured(1));
            }
        }
    }
    // QDirIterator promises no order; sorting keeps the result the same from one file system to
    // another.
    found.sort();
    return found;
}

} // namespace

class TestSymbologyNames : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void onlyTheTableComparesSymbologyNames()
    {
        // A wrong source path would give an empty search and so a pass. Finding the table's file
        // first rules that out.
        QVERIFY(QDir(QStringLiteral(QEMBRA_SOURCE_DIR)).exists(tableFiles.constFirst()));
        const QStringList comparisons = symbologyNameComparisons(QStringLiteral(QEMBRA_SOURCE_DIR));
        QVERIFY2(comparisons.isEmpty(), qPrintable(comparisons.join(QLatin1Char('\n'))));
    }

    void comparisonsAreFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("comparisons");
        // The comparison stands on the second line, which also checks that lines are counted from
        // 1.
        QTest::newRow("equal to a name") << "elements/a.cpp"
                                         << QByteArray("int a;\n    if (type == QLatin1String(\"ean13\"))\n")
                                         << QStringList{"elements/a.cpp:2 compares \"ean13\""};
        QTest::newRow("name on the left, other case") << "forms/a.h" << QByteArray("bool b = \"PDF417\" != name;\n")
                                                      << QStringList{"forms/a.h:1 compares \"PDF417\""};
        QTest::newRow("searched in a list")
            << "model/a.cpp" << QByteArray("ok = QStringList{\"x\"}.contains(\"qr\");\n")
            << QStringList{"model/a.cpp:1 compares \"qr\""};
        // This line has no comparison operator or method; only the key pattern can find it.
        QTest::newRow("a table keyed by names")
            << "model/a.cpp" << QByteArray("static const QHash<QString, int> c = {{QStringLiteral(\"ean8\"), 7},\n")
            << QStringList{"model/a.cpp:1 compares \"ean8\""};
        QTest::newRow("a default written") << "model/a.cpp"
                                           << QByteArray("element[\"barcodeType\"] = \"code128\";\n"
                                                         "{\"qrCodeType\", \"qr_code\"},\n")
                                           << QStringList{};
        QTest::newRow("a name in a comment")
            << "model/a.h" << QByteArray("// for \"ean8\" == the last 7 digits\n") << QStringList{};
        // The second line does compare, but its literal is a key of an element and not a name of
        // the table.
        QTest::newRow("translation keys and keys")
            << "forms/a.cpp"
            << QByteArray("trKey(QStringLiteral(\"barcode_label_symbology\"));\nif (key == \"qrCodeType\") {}\n")
            << QStringList{};
        // The same kind of comparison as in the first row; only the file's path exempts it.
        QTest::newRow("the table itself")
            << "model/code_symbology.cpp" << QByteArray("if (name == QLatin1String(\"qr\"))\n") << QStringList{};
    }

    void comparisonsAreFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, comparisons);
        QTemporaryDir src;
        QVERIFY(writeSourceFixture(src.path(), file, text));
        QCOMPARE(symbologyNameComparisons(src.path()), comparisons);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestSymbologyNames)
#include "test_symbology_names.moc"
