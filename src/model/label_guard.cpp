#include "model/label_guard.h"

#include <QMutex>
#include <QtDebug>

void reportLabelProblem(const QString &scope, const QString &what, const LabelError &error, LabelProblemRepeat repeat)
{
    const QString line = QStringLiteral("[%1] %2: %3").arg(scope, what, QString::fromUtf8(error.what()));
    // An export's bands are drawn on several threads at once, each meeting the same damaged element.
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    static QString lastRepeating;
    if (repeat == LabelProblemRepeat::onceUntilAnother) {
        if (line == lastRepeating)
            return;
        lastRepeating = line;
    }
    qWarning().noquote() << line;
}
