// The program's own work runs on its own pools (src/platform/work_pools.h): Qt's global pool is left to Qt's
// drawing helpers, whose pieces the painting thread waits for. A source file that starts work anywhere else is
// found here.

#include "support/source_fixture.h"
#include "support/test_main.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

struct PoolRule {
    QRegularExpression code;
    QStringList homes; // the files under src/ that may hold it
};

// What starts work on a pool of Qt's choosing (QtConcurrent without a pool, a continuation launched on Qt's pool),
// on Qt's global pool by name, or on a thread of its own (std::async, std::thread, std::jthread, QThread::create),
// which no leaving path waits for. The leaving path waits for Qt's pool with the others.
const QList<PoolRule> &poolRules()
{
    static const QList<PoolRule> rules{
        {QRegularExpression(QStringLiteral("\\bQtConcurrent\\b")),
         {QStringLiteral("platform/work_pools.h"), QStringLiteral("platform/work_pools.cpp")}},
        {QRegularExpression(QStringLiteral("\\bglobalInstance\\s*\\(")),
         {QStringLiteral("platform/work_pools.cpp"), QStringLiteral("platform/drawing_threads.cpp")}},
        {QRegularExpression(QStringLiteral("\\bLaunch::Async\\b")), {}},
        {QRegularExpression(QStringLiteral("\\bstd::async\\b")), {}},
        {QRegularExpression(QStringLiteral("\\bstd::j?thread\\b")), {}},
        {QRegularExpression(QStringLiteral("\\bQThread::create\\b")), {}},
    };
    return rules;
}

// Every line under `srcDir` that starts work outside its home, as "folder/file:line: code".
QStringList workOutsideItsPools(const QString &srcDir)
{
    return sourceLinesWhere(srcDir, [](const QString &file, const QString &line) {
        return std::any_of(poolRules().cbegin(), poolRules().cend(), [&](const PoolRule &rule) {
            return !rule.homes.contains(file) && rule.code.match(line).hasMatch();
        });
    });
}

} // namespace

class TestWorkPoolsHome : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workRunsOnlyOnTheProgramsOwnPools()
    {
        const QStringList found = workOutsideItsPools(QStringLiteral(QEMBRA_SOURCE_DIR));
        QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
    }

    void workOutsideThePoolsIsFound_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("a run on Qt's pool")
            << "editor/a.cpp" << QByteArray("void f()\n{\n    QtConcurrent::run([] { read(); });\n}\n")
            << QStringList{"editor/a.cpp:3: QtConcurrent::run([] { read(); });"};
        QTest::newRow("a run on a pool of its own, past the helper")
            << "print/a.cpp" << QByteArray("auto f = QtConcurrent::run(&pool, draw);\n")
            << QStringList{"print/a.cpp:1: auto f = QtConcurrent::run(&pool, draw);"};
        QTest::newRow("a mapping") << "image_print/a.h"
                                   << QByteArray("#include <QtConcurrent/QtConcurrentMap>\nauto m = "
                                                 "QtConcurrent::mapped(list, scale);\n")
                                   << QStringList{"image_print/a.h:1: #include <QtConcurrent/QtConcurrentMap>",
                                                  "image_print/a.h:2: auto m = QtConcurrent::mapped(list, scale);"};
        QTest::newRow("Qt's pool by name")
            << "elements/a.cpp" << QByteArray("runOnPoolHandingOn(*QThreadPool::globalInstance(), work, this, done);\n")
            << QStringList{"elements/a.cpp:1: runOnPoolHandingOn(*QThreadPool::globalInstance(), work, this, done);"};
        QTest::newRow("a continuation on Qt's pool")
            << "model/a.cpp" << QByteArray("future.then(QtFuture::Launch::Async, next);\n")
            << QStringList{"model/a.cpp:1: future.then(QtFuture::Launch::Async, next);"};
        QTest::newRow("a thread of the standard library's")
            << "services/a.cpp" << QByteArray("auto done = std::async(std::launch::async, [&] { save(); });\n")
            << QStringList{"services/a.cpp:1: auto done = std::async(std::launch::async, [&] { save(); });"};
        QTest::newRow("a thread of its own")
            << "print/a.cpp"
            << QByteArray("std::thread worker(draw);\nstd::jthread watcher([] { poll(); });\n"
                          "QThread *thread = QThread::create(read);\nstd::this_thread::yield();\n")
            << QStringList{"print/a.cpp:1: std::thread worker(draw);",
                           "print/a.cpp:2: std::jthread watcher([] { poll(); });",
                           "print/a.cpp:3: QThread *thread = QThread::create(read);"};
        QTest::newRow("the pools' own files")
            << "platform/work_pools.h"
            << QByteArray("return QtConcurrent::run(&pool, std::move(work));\nQThreadPool::globalInstance();\n")
            << QStringList{"platform/work_pools.h:2: QThreadPool::globalInstance();"};
        QTest::newRow("the leaving path") << "platform/drawing_threads.cpp"
                                          << QByteArray("waitRunningEvents(*QThreadPool::globalInstance());\n")
                                          << QStringList{};
        QTest::newRow("comments and texts")
            << "canvas/a.cpp"
            << QByteArray("// never on QThreadPool::globalInstance()\n/* QtConcurrent::run(work)\n */ int a;\n"
                          "qWarning(\"QtConcurrent::run\");\nrunOnPool(WorkPool::Clips, decode);\n")
            << QStringList{};
    }

    void workOutsideThePoolsIsFound()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QStringList, found);
        QTemporaryDir src;
        QVERIFY(writeSourceFixture(src.path(), file, text));
        QCOMPARE(workOutsideItsPools(src.path()), found);
    }
};

QEMBRA_TEST_GUILESS_MAIN(TestWorkPoolsHome)
#include "test_work_pools_home.moc"
