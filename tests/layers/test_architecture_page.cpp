// The architecture page names files to read and copy from: each named path exists, so that the page cannot
// quietly fall behind a rename.

#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QtTest>

namespace {

// The paths a page names in backquotes: `src/a/b.cpp`, `src/a/b` (the .h and .cpp pair) or `src/a/b.{h,cpp}`;
// patterns such as `tests/<folder>/test_*.cpp` are not paths.
QStringList namedPaths(const QString &page)
{
    static const QRegularExpression quoted(QStringLiteral("`((?:src|tests|bench|docs|scripts)/[^`<>* ]+)`"));
    QStringList paths;
    for (const QRegularExpressionMatch &match : quoted.globalMatch(page))
        paths << match.captured(1);
    return paths;
}

// What is missing of a named path under `root`; empty when it is there.
QString missing(const QDir &root, QString path)
{
    QStringList candidates;
    static const QRegularExpression braces(QStringLiteral("^(.*)\\.\\{([^}]*)\\}$"));
    if (const QRegularExpressionMatch match = braces.match(path); match.hasMatch()) {
        for (const QString &extension : match.captured(2).split(QLatin1Char(',')))
            if (!QFileInfo::exists(root.filePath(match.captured(1) + QLatin1Char('.') + extension)))
                return path;
        return {};
    }
    candidates << path << path + QStringLiteral(".h") << path + QStringLiteral(".cpp");
    for (const QString &candidate : candidates)
        if (QFileInfo::exists(root.filePath(candidate)))
            return {};
    return path;
}

} // namespace

class TestArchitecturePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyNamedPathExists()
    {
        const QDir root(QStringLiteral(QEMBRA_PROJECT_DIR));
        QFile page(root.filePath(QStringLiteral("docs/ARCHITECTURE.md")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QStringList paths = namedPaths(QString::fromUtf8(page.readAll()));
        QVERIFY(paths.size() > 20);
        QStringList gone;
        for (const QString &path : paths)
            if (const QString lost = missing(root, path); !lost.isEmpty())
                gone << lost;
        QVERIFY2(gone.isEmpty(), qPrintable(gone.join(QStringLiteral(", "))));
    }

    void aRenamedFileIsFound_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("found");
        QTest::newRow("a file") << "src/main.cpp" << true;
        QTest::newRow("a pair") << "src/model/element_kinds" << true;
        QTest::newRow("a pair in braces") << "src/model/element_kinds.{h,cpp}" << true;
        QTest::newRow("a folder") << "tests/support" << true;
        QTest::newRow("a gone file") << "src/model/element_sorts.cpp" << false;
        QTest::newRow("half a pair in braces") << "src/main.{h,cpp}" << false;
    }
    void aRenamedFileIsFound()
    {
        QFETCH(QString, path);
        QFETCH(bool, found);
        QCOMPARE(missing(QDir(QStringLiteral(QEMBRA_PROJECT_DIR)), path).isEmpty(), found);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestArchitecturePage)
#include "test_architecture_page.moc"
