/*
 * Checks that includes between the subsystem folders point only to lower layers. A table gives
 * each folder a number, and the search walks the folders, reads each header and source line by
 * line and compares the number of the included folder with that of the including one. A folder
 * without a number is itself a violation, so a new subsystem has to be given a place before the
 * test passes. The real tree must give no violations, and temporary one-file trees show which
 * arrows are refused.
 */
#include "helper_source_tree.h"

#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The layer of each subsystem folder under src/: a folder includes its own headers and those of lower
// layers only; folders of one layer stay apart. The print preview may use the forms' dropdowns.
const QHash<QString, int> &layerOf()
{
    static const QHash<QString, int> layers{
        {"platform", 0}, {"model", 1},   {"elements", 2},    {"services", 2}, {"canvas", 3}, {"forms", 3},
        {"print", 4},    {"browser", 5}, {"image_print", 5}, {"editor", 6},   {"home", 7},   {"app", 8},
    };
    return layers;
}

// Every include of `srcDir` that points sideways or up, as "folder/file:line includes folder/...", and
// every subsystem folder missing from the table. Files at the top of src/ (the program) may include anything.
QStringList layerViolations(const QString &srcDir)
{
    // Takes only quoted includes whose path starts with a folder in lower case, and captures that
    // first folder. Includes in angle brackets, and quoted ones without a folder, do not match.
    static const QRegularExpression include(QStringLiteral("^\\s*#\\s*include\\s+\"([a-z_]+)/"));
    QStringList violations;
    const QDir root(srcDir);
    // Lists folders only, which is what leaves the files at the top of the tree unchecked.
    for (const QString &folder : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        // Must come before the lookup below: value() gives 0 for a folder it does not know, which
        // would pass for the lowest layer. The folder is reported once and its files are not read.
        if (!layerOf().contains(folder)) {
            violations << folder + QStringLiteral(" is in no layer");
            continue;
        }
        const int layer = layerOf().value(folder);
        QDirIterator files(root.filePath(folder), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
                violations << root.relativeFilePath(file.fileName()) + QStringLiteral(" cannot be read");
                continue;
            }
            int lineNumber = 0;
            while (!file.atEnd()) {
                const QString line = QString::fromUtf8(file.readLine());
                ++lineNumber;
                const QRegularExpressionMatch match = include.match(line);
                if (!match.hasMatch())
                    continue;
                const QString target = match.captured(1);
                // Allowed are the folder itself, folders outside the table and strictly lower
                // layers. Equal numbers are refused: elements and services are both 2, so neither
                // may include the other, while print (4) may include forms (3).
                if (target == folder || !layerOf().contains(target) || layerOf().value(target) < layer)
                    continue;
                violations << QStringLiteral("%1:%2 includes %3/")
                                  .arg(root.relativeFilePath(file.fileName()))
                                  .arg(lineNumber)
                                  .arg(target);
            }
        }
    }
    return violations;
}

} // namespace

class TestLayers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sourceTreeIncludesOnlyDownwards()
    {
        const QStringList violations = layerViolations(QStringLiteral(QEMBRA_SOURCE_DIR));
        QVERIFY2(violations.isEmpty(), qPrintable(violations.join(QLatin1Char('\n'))));
    }

    void wrongArrowsAreFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("violations");
        QTest::newRow("model includes canvas")
            << "model/a.cpp" << QByteArray("#include \"model/a.h\"\n#include \"canvas/b.h\"\n")
            << QStringList{"model/a.cpp:2 includes canvas/"};
        QTest::newRow("canvas includes model")
            << "canvas/a.cpp" << QByteArray("#include \"model/b.h\"\n") << QStringList{};
        QTest::newRow("elements and services stay apart")
            << "elements/a.h" << QByteArray("  #  include \"services/b.h\"\n")
            << QStringList{"elements/a.h:1 includes services/"};
        QTest::newRow("print uses the forms")
            << "print/a.cpp" << QByteArray("#include \"forms/b.h\"\n") << QStringList{};
        QTest::newRow("platform includes app")
            << "platform/a.h" << QByteArray("#include <QObject>\n#include \"app/b.h\"\n")
            << QStringList{"platform/a.h:2 includes app/"};
        // The capital letters keep this include from matching the expression at all; a library
        // folder in lower case would pass because the table does not hold it.
        QTest::newRow("library headers are not ours")
            << "model/a.h" << QByteArray("#include \"ZXing/b.h\"\n") << QStringList{};
        // The include itself would be harmless; the one violation is the folder's absence from the
        // table.
        QTest::newRow("a folder in no layer")
            << "gadgets/a.cpp" << QByteArray("#include \"model/b.h\"\n") << QStringList{"gadgets is in no layer"};
    }

    // The file is written into a fresh folder, so the only subsystem the search meets is the one
    // in the row's path.
    void wrongArrowsAreFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, violations);
        QTemporaryDir src;
        QVERIFY(writeSourceFile(src.path(), file, text));
        QCOMPARE(layerViolations(src.path()), violations);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLayers)
#include "test_layers.moc"
