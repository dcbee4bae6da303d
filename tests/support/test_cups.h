#pragma once

#include <QString>

// Points the print system at the private CUPS daemon of scripts/test-services.sh (its cups-pdf queues write each
// job as a PDF into printedJobsFolder()); false when that daemon is not running, and the printing test then skips.
bool useTestCups();

// The loopback port the private daemon also listens on, where a browser reaches its pages; 0 when it says none.
int testCupsPort();

// Where cups-pdf writes the jobs: "PDF" in the job owner's home as the password file gives it, whatever HOME says.
QString printedJobsFolder();

// The PDF that cups-pdf wrote for the job whose title begins with `title` (unique to the test), once it holds
// `pages` pages; empty when it did not within `timeoutMs`.
QString printedJobFile(const QString &title, int pages, int timeoutMs = 120'000);

// How many jobs whose title begins with `title` (unique to the test) the queue has completed: other tests' jobs,
// late ones of an earlier test included, are not counted.
int completedJobs(const QString &queue, const QString &title);

// How many jobs whose title begins with `title` the queue holds (pending-held: a hold asked for them, or the queue's
// default hold), waiting until released.
int heldJobs(const QString &queue, const QString &title);

// A cups-pdf queue (A4) added to the private daemon for one test, whose jobs wait held (its default hold,
// indefinite); removed with its jobs when this goes.
class HoldingTestQueue {
public:
    explicit HoldingTestQueue(QString name);
    ~HoldingTestQueue();
    HoldingTestQueue(const HoldingTestQueue &) = delete;
    HoldingTestQueue &operator=(const HoldingTestQueue &) = delete;

    // The print system took the queue.
    bool added() const { return _added; }
    const QString name;

private:
    bool _added = false;
};
