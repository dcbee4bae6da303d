#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What a tool that the tests run (pdfinfo, pdftoppm, lpstat, a CUPS filter) gave.
struct ToolRun {
    // It ran and exited by itself with this code (-1 otherwise).
    int exitCode = -1;
    QByteArray output;

    bool succeeded() const { return exitCode == 0; }
};

// Runs `program` (a path, or a name looked up on PATH) with `arguments` until it ends, in the test's environment
// with `extraEnvironment` ("NAME=value") added; its input is empty and its error output dropped.
//
// Tools are not started through QProcess: Qt 6.4 starts a child as vfork does (clone with CLONE_VM, the child sharing
// the parent's memory until it runs the tool), and ThreadSanitizer's handling of that clone runs its code for a child
// of a process of many threads inside the shared memory, where it leaves the starting thread, and every thread
// started after it, ignoring their own memory accesses and synchronisation for the rest of the run: workers reading
// what the window's thread handed them then read as races with that thread's older writes. posix_spawn starts the
// child without that handling.
ToolRun runTool(const QString &program, const QStringList &arguments, const QStringList &extraEnvironment = {});
