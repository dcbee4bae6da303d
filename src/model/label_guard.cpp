#include "model/label_guard.h"

void reportLabelProblem(const QString &scope, const QString &what, const LabelError &error)
{
    qWarning().noquote() << QStringLiteral("[%1] %2: %3").arg(scope, what, QString::fromUtf8(error.what()));
}
