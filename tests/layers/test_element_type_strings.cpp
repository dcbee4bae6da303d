/*
 * Searches the program's sources line by line for code that decides by an element type name
 * outside the kinds table, and fails with a list of the places. The names are read from the table
 * itself, so a kind added there is looked for without a change here. Each name becomes a set of
 * regular expressions, and each file is stripped of comments before its lines are tried against
 * them. The same search runs on the real tree and on temporary one-file trees, whose expected
 * finds pin down what the expressions catch and what they let pass.
 */
#include "model/element_kinds.h"

#include "support/source_fixture.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

// The files of the kinds table: the only place that names element types.
const QStringList kindsTableFiles{QStringLiteral("model/element_kinds.h"), QStringLiteral("model/element_kinds.cpp")};

// A shape's outline names share "rect" with the text box; a line about shapes means the outline.
const QStringList shapeOutlines{QStringLiteral("line"), QStringLiteral("rect"), QStringLiteral("circle"),
                                QStringLiteral("ellipse"), QStringLiteral("triangle")};

// Walks the enum by number up to and including Unknown, so it relies on Unknown being the last: a
// kind numbered after it would not be searched for.
QStringList kindTypeNames()
{
    QStringList names;
    for (int i = 0; i <= int(ElementKind::Unknown); ++i) {
        const std::string_view type = elementKindTraits(ElementKind(i)).type;
        // A kind without a type name is left out: its literal would be a bare pair of quotes, and
        // each comparison with an empty string would count as a find.
        if (!type.empty())
            names << QString::fromUtf8(type.data(), qsizetype(type.size()));
    }
    return names;
}

// The ways a line can decide by an element type name: comparing a literal of it (bare or wrapped, on
// either side), keying a table row or list by it, or using it beside the "type" key.
QList<QRegularExpression> comparisonsOf(const QString &name)
{
    const QString literal = u'"' + QRegularExpression::escape(name) + u'"';
    // The optional parts let one expression take "text", u"text" and QLatin1String("text") alike.
    // The quotes belong to the literal, so "text/plain" does not count as "text".
    const QString wrapped = QStringLiteral("(?:[A-Za-z_][\\w:]*\\s*\\(\\s*)?u?") + literal;
    // The third form wants a comma right after the name that follows the brace: {"qrcode",
    // Form::qrCode} counts, while "text" in {"content", "text"} does not. The last form needs no
    // operator, so it also catches a type being written, as in element["type"] = "serial_number".
    return {
        QRegularExpression(QStringLiteral("(?:==|!=)\\s*") + wrapped),
        QRegularExpression(literal + QStringLiteral("(?:\\s*\\))?\\s*(?:==|!=)")),
        QRegularExpression(QStringLiteral("\\{\\s*") + wrapped + QStringLiteral("(?:\\s*\\))?\\s*,")),
        QRegularExpression(QStringLiteral("\"type\".*") + literal + QStringLiteral("|") + literal
                           + QStringLiteral(".*\"type\"")),
    };
}

// Every line under `srcDir` outside the kinds table that decides by a type name, as
// "folder/file:line names "type"".
QStringList typeNameComparisons(const QString &srcDir, const QStringList &names)
{
    // Built once, before the files are read, because the same expressions serve every line.
    QList<std::pair<QString, QList<QRegularExpression>>> patterns;
    for (const QString &name : names)
        patterns.append({name, comparisonsOf(name)});
    static const QRegularExpression aboutShapes(QStringLiteral("shape"), QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const QDir root(srcDir);
    QDirIterator files(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    QStringList paths;
    while (files.hasNext())
        paths << root.relativeFilePath(files.next());
    // The iterator promises no order, so the paths are sorted to make the report read the same on
    // each run.
    paths.sort();
    for (const QString &path : paths) {
        if (kindsTableFiles.contains(path))
            continue;
        QFile file(root.filePath(path));
        // An unreadable file counts as a find, so the test fails instead of passing over code it
        // never looked at.
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
            found << path + QStringLiteral(" cannot be read");
            continue;
        }
        // Line numbers are counted after the comments are gone, so i + 1 is right only as long as
        // withoutComments keeps the line breaks inside them.
        const QStringList lines = withoutComments(QString::fromUtf8(file.readAll())).split(u'\n');
        for (qsizetype i = 0; i < lines.size(); ++i) {
            for (const auto &[name, comparisons] : patterns) {
                // Skips this name only, the others are still tried on the line. {"rect",
                // FormIcon::ShapeRect} is let pass, while {"rect", paintTextLike} has no "shape"
                // in it and is reported.
                if (shapeOutlines.contains(name) && lines[i].contains(aboutShapes))
                    continue;
                const bool compares =
                    std::any_of(comparisons.begin(), comparisons.end(),
                                [&](const QRegularExpression &re) { return re.match(lines[i]).hasMatch(); });
                if (compares) {
                    found << QStringLiteral("%1:%2 names \"%3\"").arg(path).arg(i + 1).arg(name);
                    // A line is reported once, under the matching name that comes first in the
                    // enum, even if it names several types.
                    break;
                }
            }
        }
    }
    return found;
}

} // namespace

// Element types are told apart through the kinds table only: a type name compared anywhere else is a second
// copy of the table that the next new kind would miss.
class TestElementTypeStrings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void typeNamesAreComparedOnlyInTheKindsTable()
    {
        const QStringList found = typeNameComparisons(QStringLiteral(QEMBRA_SOURCE_DIR), kindTypeNames());
        QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
    }

    void comparisonsAreFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("read type compared")
            << "editor/a.cpp"
            << QByteArray("bool a(const Json &e)\n{\n    return readText(e, \"type\") == "
                          "QLatin1String(\"text\");\n}\n")
            << QStringList{"editor/a.cpp:3 names \"text\""};
        QTest::newRow("value compared") << "services/a.cpp" << QByteArray("return type && *type == \"image\";\n")
                                        << QStringList{"services/a.cpp:1 names \"image\""};
        QTest::newRow("name on the left") << "canvas/a.cpp" << QByteArray("if (QStringLiteral(\"barcode\") != kind)\n")
                                          << QStringList{"canvas/a.cpp:1 names \"barcode\""};
        QTest::newRow("table keyed by names")
            << "editor/a.cpp" << QByteArray("const Row rows[] = {\n    {\"qrcode\", Form::qrCode},\n};\n")
            << QStringList{"editor/a.cpp:2 names \"qrcode\""};
        // Only "time" stands right after the brace, so the whole list is found through its first
        // entry.
        QTest::newRow("list of names")
            << "editor/a.cpp"
            << QByteArray("static const QStringList names{QStringLiteral(\"time\"), QStringLiteral(\"text\")};\n")
            << QStringList{"editor/a.cpp:1 names \"time\""};
        QTest::newRow("type written") << "model/a.cpp" << QByteArray("element[\"type\"] = \"serial_number\";\n")
                                      << QStringList{"model/a.cpp:1 names \"serial_number\""};
        QTest::newRow("the text box drawn") << "elements/a.cpp" << QByteArray("    {\"rect\", paintTextLike},\n")
                                            << QStringList{"elements/a.cpp:1 names \"rect\""};
        QTest::newRow("a web address is no comment")
            << "model/a.cpp" << QByteArray("if (url == \"http://a\" && type == \"table\")\n")
            << QStringList{"model/a.cpp:1 names \"table\""};
        QTest::newRow("the kinds table") << "model/element_kinds.cpp"
                                         << QByteArray("    {ElementKind::Text, \"text\", {80, 24}},\n")
                                         << QStringList{};
        QTest::newRow("comments") << "model/a.cpp"
                                  << QByteArray(
                                         "// when type == \"text\"\n/* {\"time\", 1},\n == \"image\" */ x = 1;\n")
                                  << QStringList{};
        // The slashes and the quote inside the raw literal must not hide the comparison after it.
        // "shape" is a type name but no outline, so the exemption for lines about shapes does not
        // apply.
        QTest::newRow("raw text keeps its slashes")
            << "home/a.cpp" << QByteArray("auto a = R\"x(// \"b\")x\"; bool c = d == \"shape\";\n")
            << QStringList{"home/a.cpp:1 names \"shape\""};
        QTest::newRow("shape outlines")
            << "elements/a.cpp"
            << QByteArray("} else if (shapeType == QLatin1String(\"rect\")) {\n{\"rect\", FormIcon::ShapeRect},\n")
            << QStringList{};
        QTest::newRow("keys and values named like kinds")
            << "home/a.cpp"
            << QByteArray("label[\"shape\"] = shape;\nreadServiceText(item, \"image\");\n{\"content\", \"text\"},\n"
                          "if (mime == \"text/plain\")\nconst char c = '\"'; bool d = e == f;\n")
            << QStringList{};
    }

    // Each row has a temporary folder of its own, so the search sees just that row's file and the
    // list must match exactly, line number included.
    void comparisonsAreFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, found);
        QTemporaryDir src;
        QVERIFY(writeSourceFixture(src.path(), file, text));
        QCOMPARE(typeNameComparisons(src.path(), kindTypeNames()), found);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestElementTypeStrings)
#include "test_element_type_strings.moc"
