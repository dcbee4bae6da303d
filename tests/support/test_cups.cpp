#include "test_cups.h"

#include <QDir>
#include <QFileInfo>
#include <QPdfDocument>
#include <QProcess>
#include <QTest>

#include <pwd.h>
#include <unistd.h>

bool useTestCups()
{
    const QString socket = QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath("cups.sock");
    if (qEnvironmentVariableIsEmpty("QEMBRA_CUPS_DIR") || !QFileInfo(socket).exists())
        return false;
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    return true;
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

int completedJobs(const QString &queue)
{
    QProcess lpstat;
    lpstat.start("lpstat", {"-W", "completed", "-o", queue});
    lpstat.waitForFinished(30000);
    return int(QString::fromLocal8Bit(lpstat.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts).size());
}
