#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// What a tool that the tests run (pdfinfo, pdftoppm, lpstat, a CUPS filter, a program of the build) gave.
struct ToolRun {
    // It ran and exited by itself with this code (-1 otherwise).
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;

    bool succeeded() const { return exitCode == 0; }
};

// How runTool waits for the tool to end; by default as long as it runs, the calling thread doing nothing else.
struct ToolWait {
    // Past this the tool is killed and gives exit code -1: for a tool whose freezing is the fault looked for. It grows
    // as the tests' other limits do (test_main::timeLimitMs).
    int limitMs = 0;
    // The calling thread delivers its events meanwhile: for a tool that talks to an object of the test's own.
    bool deliveringEvents = false;
    // With events delivered: the tool is killed (SIGKILL, exit code -1) as soon as this holds, as a program is killed
    // in the middle of its work.
    std::function<bool()> killWhen = {};
};

// Runs `program` (a path, or a name looked up on PATH) with `arguments` until it ends, in the test's environment
// with `extraEnvironment` ("NAME=value") added; its input is empty.
//
// Tools are not started through QProcess: Qt 6.4 starts a child as vfork does (clone with CLONE_VM, the child sharing
// the parent's memory until it runs the tool), and ThreadSanitizer's handling of that clone runs its code for a child
// of a process of many threads inside the shared memory, where it leaves the starting thread, and every thread
// started after it, ignoring their own memory accesses and synchronisation for the rest of the run: workers reading
// what the window's thread handed them then read as races with that thread's older writes. posix_spawn starts the
// child without that handling.
ToolRun runTool(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment = {},
                const ToolWait &wait = {});
