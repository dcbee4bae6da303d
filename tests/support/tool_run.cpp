#include "tool_run.h"

#include "test_main.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QSocketNotifier>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// The C strings of `texts`, ending with the null pointer that posix_spawn's lists end with.
class CStringList {
public:
    explicit CStringList(const QList<QByteArray> &texts) : _texts(texts)
    {
        for (QByteArray &text : _texts)
            _pointers.push_back(text.data());
        _pointers.push_back(nullptr);
    }

    char *const *pointers() { return _pointers.data(); }

private:
    QList<QByteArray> _texts;
    std::vector<char *> _pointers;
};

// posix_spawn's file actions, destroyed with this object.
class SpawnFileActions {
public:
    SpawnFileActions() { posix_spawn_file_actions_init(&_actions); }
    ~SpawnFileActions() { posix_spawn_file_actions_destroy(&_actions); }
    SpawnFileActions(const SpawnFileActions &) = delete;
    SpawnFileActions &operator=(const SpawnFileActions &) = delete;

    posix_spawn_file_actions_t *get() { return &_actions; }

private:
    posix_spawn_file_actions_t _actions;
};

// Waits as `wait` says for `child` to end; false when it still runs at the limit.
bool waitForEnd(pid_t child, const ToolWait &asked)
{
    if (asked.limitMs <= 0 && !asked.deliveringEvents)
        return true; // waitpid waits
    // The limit grows with the tests' others under a slow build.
    ToolWait wait = asked;
    if (wait.limitMs > 0)
        wait.limitMs = test_main::timeLimitMs(wait.limitMs);
    // The child's process descriptor reads as ready once it has ended; without one the run fails rather than hang.
    // (Debian 12's sys/pidfd.h declares pidfd_open without C linkage.)
    const int pidfd = int(syscall(SYS_pidfd_open, child, 0));
    if (pidfd == -1)
        return false;
    pollfd ended{pidfd, POLLIN, 0};
    if (wait.deliveringEvents) {
        QEventLoop loop;
        QSocketNotifier notifier(pidfd, QSocketNotifier::Read);
        QObject::connect(&notifier, &QSocketNotifier::activated, &loop, &QEventLoop::quit);
        if (wait.limitMs > 0)
            QTimer::singleShot(wait.limitMs, &loop, &QEventLoop::quit);
        // Asked every 10 ms while the loop delivers the events that change it.
        QTimer killCheck;
        if (wait.killWhen) {
            QObject::connect(&killCheck, &QTimer::timeout, &loop, [&] {
                if (wait.killWhen())
                    loop.quit();
            });
            killCheck.start(10);
        }
        loop.exec();
    } else {
        const QDeadlineTimer deadline(wait.limitMs);
        while (poll(&ended, 1, int(deadline.remainingTime())) == -1 && errno == EINTR) {
        }
    }
    const bool end = poll(&ended, 1, 0) == 1;
    close(pidfd);
    return end;
}

} // namespace

ToolRun runTool(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment,
                const ToolWait &wait)
{
    // The outputs go to files rather than pipes: nothing has to read them while the tool runs.
    QTemporaryFile output;
    QTemporaryFile errors;
    if (!output.open() || !errors.open())
        return {};

    QList<QByteArray> argumentTexts{program.toLocal8Bit()};
    for (const QString &argument : arguments)
        argumentTexts.append(argument.toLocal8Bit());
    // The added variables come first: a program reads the first entry of a name.
    QList<QByteArray> environmentTexts;
    for (const QString &entry : extraEnvironment)
        environmentTexts.append(entry.toLocal8Bit());
    for (char **entry = environ; *entry; ++entry)
        environmentTexts.append(*entry);
    CStringList argv(argumentTexts);
    CStringList envp(environmentTexts);

    SpawnFileActions actions;
    posix_spawn_file_actions_addopen(actions.get(), STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(actions.get(), output.handle(), STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(actions.get(), errors.handle(), STDERR_FILENO);

    pid_t child = 0;
    if (posix_spawnp(&child, argumentTexts.first().constData(), actions.get(), nullptr, argv.pointers(),
                     envp.pointers())
        != 0)
        return {};
    if (!waitForEnd(child, wait))
        kill(child, SIGKILL);
    int status = 0;
    while (waitpid(child, &status, 0) == -1) {
        if (errno != EINTR)
            return {};
    }

    ToolRun run;
    if (WIFEXITED(status))
        run.exitCode = WEXITSTATUS(status);
    output.seek(0);
    run.output = output.readAll();
    errors.seek(0);
    run.errors = errors.readAll();
    return run;
}
