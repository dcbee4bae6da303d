/*
 * Connects printing tests to a private CUPS daemon and reads back what became of their jobs,
 * either from PDF files on disk or from the server's job lists. useTestCups comes first: it sets
 * CUPS_SERVER, by which the job queries and the lpadmin runs of HoldingTestQueue find the daemon.
 * Jobs are told apart by the beginning of their title.
 */
#include "test_cups.h"

#include "tool_run.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPdfDocument>
#include <QTest>

#include <cups/cups.h>

#include <algorithm>

#include <pwd.h>
#include <unistd.h>

bool useTestCups()
{
    const QString socket = QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath("cups.sock");
    // With the variable unset the path would mean a cups.sock in the working folder, so existence
    // alone is not enough.
    if (qEnvironmentVariableIsEmpty("QEMBRA_CUPS_DIR") || !QFileInfo(socket).exists())
        return false;
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    return true;
}

int testCupsPort()
{
    QFile configuration(QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath("etc/cupsd.conf"));
    if (!configuration.open(QIODevice::ReadOnly))
        return 0;
    const QRegularExpressionMatch listen =
        QRegularExpression(QStringLiteral("^Listen 127\\.0\\.0\\.1:(\\d+)$"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(configuration.readAll()));
    return listen.hasMatch() ? listen.captured(1).toInt() : 0;
}

QString printedJobsFolder()
{
    const passwd *owner = getpwuid(getuid());
    return QDir(owner ? QString::fromLocal8Bit(owner->pw_dir) : QDir::homePath()).filePath("PDF");
}

QString printedJobFile(const QString &title, int pages, int timeoutMs)
{
    const QDir folder(printedJobsFolder());
    QString found;
    // The spooler works on its own time, and cups-pdf writes the file while ghostscript runs.
    const bool written = QTest::qWaitFor(
        [&] {
            for (const QFileInfo &file : folder.entryInfoList({title + "*.pdf"}, QDir::Files)) {
                QPdfDocument document;
                // A file that does not load yet, or has another page count, is passed over and
                // looked at again at the next poll until the timeout.
                if (document.load(file.filePath()) == QPdfDocument::Error::None && document.pageCount() == pages) {
                    found = file.filePath();
                    return true;
                }
            }
            return false;
        },
        timeoutMs);
    return written ? found : QString();
}

int completedJobs(const QString &queue, const QString &title)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_COMPLETED);
    // cupsGetJobs2 gives -1 on failure; raised to 0, it makes the range empty and the result 0.
    const int titled = int(std::count_if(jobs, jobs + std::max(count, 0), [&](const cups_job_t &job) {
        return QString::fromUtf8(job.title).startsWith(title);
    }));
    cupsFreeJobs(count, jobs);
    return titled;
}

int heldJobs(const QString &queue, const QString &title)
{
    cups_job_t *jobs = nullptr;
    const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, queue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ACTIVE);
    const int held = int(std::count_if(jobs, jobs + std::max(count, 0), [&](const cups_job_t &job) {
        // Active jobs include pending and printing ones, so the state is checked too.
        return job.state == IPP_JSTATE_HELD && QString::fromUtf8(job.title).startsWith(title);
    }));
    cupsFreeJobs(count, jobs);
    return held;
}

HoldingTestQueue::HoldingTestQueue(QString queue) : name(std::move(queue))
{
    // The place of -E matters: after -p it enables the queue and lets it accept jobs, before it
    // lpadmin would take it as a request for encryption.
    _added = runTool(QStringLiteral("lpadmin"), {"-p", name, "-E", "-v", "cups-pdf:/", "-P",
                                                 "/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd", "-o",
                                                 "job-hold-until-default=indefinite"})
                 .succeeded();
}

HoldingTestQueue::~HoldingTestQueue()
{
    if (_added)
        runTool(QStringLiteral("lpadmin"), {"-x", name});
}
