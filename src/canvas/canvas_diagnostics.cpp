/*
 * Writes canvas problems to Qt's warning output; the once variant drops a message equal to the
 * last one it reported.
 */
#include "canvas/canvas_diagnostics.h"

#include <QtDebug>

void reportCanvasProblem(const QString &message) { qWarning().noquote() << "[LabelPreviewWidget]" << message; }

void reportCanvasProblemOnce(const QString &message)
{
    static QString lastMessage;
    if (message == lastMessage)
        return;
    lastMessage = message;
    reportCanvasProblem(message);
}
