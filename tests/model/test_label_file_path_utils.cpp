#include "model/label_file_path_utils.h"

#include "support/test_main.h"

#include <QDir>
#include <QtTest>

class TestLabelFilePathUtils : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameLabelFilePath_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        QTest::newRow("empty") << ""
                               << "" << false;
        QTest::newRow("blank against path") << "   "
                                            << "/a/b.qbl" << false;
        QTest::newRow("equal") << "/a/b.qbl"
                               << "/a/b.qbl" << true;
        QTest::newRow("padded") << "  /a/b.qbl\n"
                                << "/a/b.qbl" << true;
        QTest::newRow("dot segments") << "/a/x/../b.qbl"
                                      << "/a/./b.qbl" << true;
        QTest::newRow("double slash") << "/a//b.qbl"
                                      << "/a/b.qbl" << true;
        QTest::newRow("relative") << "b.qbl" << QDir::currentPath() + "/b.qbl" << true;
        QTest::newRow("other file") << "/a/b.qbl"
                                    << "/a/c.qbl" << false;
        QTest::newRow("cloud equal") << "cloud://42"
                                     << " cloud://42 " << true;
        QTest::newRow("cloud other") << "cloud://42"
                                     << "cloud://43" << false;
        QTest::newRow("store address as text") << "idb://x/../y"
                                               << "idb://y" << false;
        QTest::newRow("cloud against path") << "cloud://42"
                                            << "/cloud:/42" << false;
    }

    void sameLabelFilePath()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(::sameLabelFilePath(a, b), same);
        QCOMPARE(::sameLabelFilePath(b, a), same);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestLabelFilePathUtils)
#include "test_label_file_path_utils.moc"
