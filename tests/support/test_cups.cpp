#include "test_cups.h"

#include <QDir>
#include <QFileInfo>

bool useTestCups()
{
    const QString socket = QDir(qEnvironmentVariable("QEMBRA_CUPS_DIR")).filePath("cups.sock");
    if (qEnvironmentVariableIsEmpty("QEMBRA_CUPS_DIR") || !QFileInfo(socket).exists())
        return false;
    qputenv("CUPS_SERVER", socket.toLocal8Bit());
    return true;
}
