#include "model/label_guard.h"

#include <QtDebug>

void reportLabelProblem(const QString &scope, const QString &what, const LabelError &error, LabelProblemRepeat repeat)
{
    const QString line = QStringLiteral("[%1] %2: %3").arg(scope, what, QString::fromUtf8(error.what()));
    static QString lastRepeating;
    if (repeat == LabelProblemRepeat::onceUntilAnother) {
        if (line == lastRepeating)
            return;
        lastRepeating = line;
    }
    qWarning().noquote() << line;
}
