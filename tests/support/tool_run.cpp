#include "tool_run.h"

#include <QTemporaryFile>

#include <cerrno>
#include <fcntl.h>
#include <spawn.h>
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

} // namespace

ToolRun runTool(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment)
{
    // The output goes to a file rather than a pipe: nothing has to read it while the tool runs.
    QTemporaryFile output;
    if (!output.open())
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
    posix_spawn_file_actions_addopen(actions.get(), STDERR_FILENO, "/dev/null", O_WRONLY, 0);

    pid_t child = 0;
    if (posix_spawnp(&child, argumentTexts.first().constData(), actions.get(), nullptr, argv.pointers(),
                     envp.pointers())
        != 0)
        return {};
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
    return run;
}
