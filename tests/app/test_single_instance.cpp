#include "app/launch_args.h"
#include "app/single_instance_handler.h"

#include "support/test_main.h"
#include "support/tool_run.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Run with this variable set, the program is a later start: it takes the same road as the real
// program's start-up and exits with its code.
static const char *laterStartVariable = "QEMBRA_TEST_LATER_START";

class TestSingleInstance : public QObject {
    Q_OBJECT
private:
    // Starts this program as a later start with the given arguments; gives its exit code.
    static int runLaterStart(const QString &instanceFolder, const QStringList &arguments)
    {
        // The first instance lives in this process: its events are delivered while the child writes.
        return runTool(QCoreApplication::applicationFilePath(), arguments,
                       {QString::fromLatin1(laterStartVariable) + QStringLiteral("=1"),
                        QStringLiteral("QEMBRA_INSTANCE_DIR=") + instanceFolder},
                       {.limitMs = 10'000, .deliveringEvents = true})
            .exitCode;
    }

    // Writes raw bytes as one connection and waits until the receiver has closed it or read it all.
    static void writeRaw(const QString &serverName, const QByteArray &bytes)
    {
        QLocalSocket socket;
        socket.connectToServer(serverName);
        QVERIFY(socket.waitForConnected(2000));
        socket.write(bytes);
        socket.flush();
        QTRY_COMPARE(socket.bytesToWrite(), 0);
        socket.disconnectFromServer();
        QTRY_COMPARE(socket.state(), QLocalSocket::UnconnectedState);
    }

private Q_SLOTS:
    void laterStartHandsOverOnlyLabelPathsAndExitsZero()
    {
        QTemporaryDir folder;
        SingleInstanceHandler first(instanceChannelIn(folder.path()));
        QVERIFY(first.becomeFirstInstance());
        connect(&first, &SingleInstanceHandler::argumentsReceived, &publishHandedOverLabelPaths);
        QSignalSpy received(&first, &SingleInstanceHandler::argumentsReceived);
        QSignalSpy files(&secondInstanceFilesController(), &SecondInstanceFilesController::filesArrived);

        QCOMPARE(runLaterStart(folder.path(), {"x.txt", "y.Qbl"}), 0);
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), (QStringList{"x.txt", "y.Qbl"}));
        QCOMPARE(files.count(), 1);
        QCOMPARE(files.at(0).at(0).toStringList(), QStringList{"y.Qbl"});

        // Without a label path the list still arrives (the window comes to the front) but no files event.
        QCOMPARE(runLaterStart(folder.path(), {"--flag", "notes.txt"}), 0);
        QTRY_COMPARE(received.count(), 2);
        QCOMPARE(files.count(), 1);
    }

    void laterStartExitsZeroWhenNobodyListens()
    {
        QTemporaryDir folder;
        // Someone holds the lock but never opens the channel: the message is lost, the exit code stays 0.
        QLockFile holder(instanceChannelIn(folder.path()).lockFilePath);
        QVERIFY(holder.tryLock(0));
        QCOMPARE(runLaterStart(folder.path(), {"a.qbl"}), 0);
    }

    void onlyOneFirstInstancePerChannel()
    {
        QTemporaryDir folder;
        SingleInstanceHandler first(instanceChannelIn(folder.path()));
        SingleInstanceHandler second(instanceChannelIn(folder.path()));
        QVERIFY(first.becomeFirstInstance());
        QVERIFY(!second.becomeFirstInstance());
    }

    void unusableLockFolderStillStartsTheProgram()
    {
        QTemporaryDir folder;
        QFile blocker(folder.filePath("not-a-folder"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        SingleInstanceHandler first(instanceChannelIn(blocker.fileName()));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[SingleInstance\\] cannot take the instance lock "));
        QVERIFY(first.becomeFirstInstance());
    }

    void malformedAndOversizedMessagesDeliverNothing_data()
    {
        QTest::addColumn<QByteArray>("message");
        QTest::newRow("object") << QByteArray(R"({"files":["a.qbl"]})");
        QTest::newRow("string") << QByteArray(R"("a.qbl")");
        QTest::newRow("array with a number") << QByteArray(R"(["a.qbl",1])");
        QTest::newRow("not json") << QByteArray("a.qbl");
        QByteArray oversized = "[\"" + QByteArray(20000, 'x') + ".qbl\"]";
        QTest::newRow("oversized array") << oversized;
        QTest::newRow("nested 8,000 levels") << QByteArray(8000, '[') + QByteArray(8000, ']');
    }

    void malformedAndOversizedMessagesDeliverNothing()
    {
        QFETCH(QByteArray, message);
        QTemporaryDir folder;
        const InstanceChannel channel = instanceChannelIn(folder.path());
        SingleInstanceHandler first(channel);
        QVERIFY(first.becomeFirstInstance());
        QSignalSpy received(&first, &SingleInstanceHandler::argumentsReceived);

        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[SingleInstance\\] hand-over message .*, dropped$"));
        writeRaw(channel.serverName, message);
        // A good message afterwards still arrives, and it is the only one.
        writeRaw(channel.serverName, R"(["ok.qbl"])");
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received.at(0).at(0).toStringList(), QStringList{"ok.qbl"});
        QTest::qWait(50);
        QCOMPARE(received.count(), 1);
    }
};

int main(int argc, char **argv)
{
    test_main::prepareEnvironment();
    if (qEnvironmentVariableIsSet(laterStartVariable)) {
        QCoreApplication application(argc, argv);
        const QStringList arguments = application.arguments().mid(1);
        // 3 would mean that this process wrongly took over as the first instance.
        return ensureSingleInstance(arguments, defaultInstanceChannel()) ? 3 : 0;
    }
    QCoreApplication application(argc, argv);
    TestSingleInstance test;
    return test_main::runChecked(&test, argc, argv);
}

#include "test_single_instance.moc"
