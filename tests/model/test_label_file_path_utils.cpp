/*
 * Checks when two label names count as the same file. The first table needs no files on disk: it
 * covers blank names, paths that differ only in spelling, and store addresses, which are compared
 * as text. The second builds a small folder tree with links for each row, since links can only be
 * followed on a real file system. Both compare each pair in both orders, so the answer may not
 * depend on which name comes first.
 */
#include "model/label_file_path_utils.h"

#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestLabelFilePathUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameLabelFilePath_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // Two empty names are equal as text but name no file, so they are not the same.
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("blank against path") << "   "
                                            << "/a/b.qbl" << false;
        QTest::newRow("equal") << "/a/b.qbl"
                               << "/a/b.qbl" << true;
        // Blanks and line breaks at the ends are dropped before comparing.
        QTest::newRow("padded") << "  /a/b.qbl\n"
                                << "/a/b.qbl" << true;
        // Neither path has to exist; the dot segments are resolved from the text alone.
        QTest::newRow("dot segments") << "/a/x/../b.qbl"
                                      << "/a/./b.qbl" << true;
        QTest::newRow("double slash") << "/a//b.qbl"
                                      << "/a/b.qbl" << true;
        // A relative name is taken from the current folder of the process, so the other side is
        // built from it at run time.
        QTest::newRow("relative") << "b.qbl" << QDir::currentPath() + "/b.qbl" << true;
        QTest::newRow("other file") << "/a/b.qbl"
                                    << "/a/c.qbl" << false;
        QTest::newRow("cloud equal") << "cloud://42"
                                     << " cloud://42 " << true;
        QTest::newRow("cloud other") << "cloud://42"
                                     << "cloud://43" << false;
        // Cleaned up as a path, the first address would become equal to the second. Addresses with
        // a scheme must stay as they are written, apart from blanks at the ends.
        QTest::newRow("store address as text") << "idb://x/../y"
                                               << "idb://y" << false;
        // Path cleaning would shorten the double slash to one, and the address could then pass for
        // a real path.
        QTest::newRow("cloud against path") << "cloud://42"
                                            << "/cloud:/42" << false;
    }

    void sameLabelFilePath()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // The leading colons reach the library function; without them the name would mean this
        // slot, which hides it.
        QCOMPARE(::sameLabelFilePath(a, b), same);
        QCOMPARE(::sameLabelFilePath(b, a), same);
    }

    // Names of one file through links are the same file, also a file not written yet in a linked folder; names
    // that differ in the case of a letter are two files.
    void linksNameTheSameFile_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("through a linked folder") << "labels/T.qbl"
                                                 << "linked/T.qbl" << true;
        QTest::newRow("a linked file") << "labels/T.qbl"
                                       << "T link.qbl" << true;
        // New.qbl is never created, so only its folder can be followed through the link; the file
        // name has to be put back after that.
        QTest::newRow("not written yet, linked folder") << "labels/New.qbl"
                                                        << "linked/./New.qbl" << true;
        QTest::newRow("another file through the link") << "labels/T.qbl"
                                                       << "linked/U.qbl" << false;
        // Both spellings are created below, so on a case-sensitive file system they are really two
        // files.
        QTest::newRow("the case of a letter") << "labels/T.qbl"
                                              << "labels/t.qbl" << false;
    }

    void linksNameTheSameFile()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        // A fresh tree for each row, removed at the end of the slot.
        QTemporaryDir root;
        const QDir dir(root.path());
        QVERIFY(dir.mkpath(QStringLiteral("labels")));
        for (const char *name : {"labels/T.qbl", "labels/t.qbl", "labels/U.qbl"}) {
            QFile file(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // The first argument is the target, the second the new link. The targets are full paths,
        // so the links work whatever the current folder is.
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("labels")), dir.filePath(QStringLiteral("linked"))));
        QVERIFY(QFile::link(dir.filePath(QStringLiteral("labels/T.qbl")), dir.filePath(QStringLiteral("T link.qbl"))));
        QCOMPARE(::sameLabelFilePath(dir.filePath(a), dir.filePath(b)), same);
        QCOMPARE(::sameLabelFilePath(dir.filePath(b), dir.filePath(a)), same);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelFilePathUtils)
#include "test_label_file_path_utils.moc"
