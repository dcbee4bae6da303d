/*
 * Picks label files out of argument lists and passes them on, through a shared pending list or a
 * signal.
 */
#include "app/launch_args.h"

bool isLabelPath(const QString &argument)
{
    return argument.endsWith(QStringLiteral(".qbl"), Qt::CaseInsensitive);
}

QStringList labelPathsAmong(const QStringList &arguments)
{
    QStringList paths;
    for (const QString &argument : arguments) {
        if (isLabelPath(argument))
            paths.append(argument);
    }
    return paths;
}

QStringList &pendingQblPaths()
{
    // One list for the whole process, returned by reference so that its taker can empty it.
    static QStringList paths;
    return paths;
}

SecondInstanceFilesController &SecondInstanceFilesController::instance()
{
    static SecondInstanceFilesController controller;
    return controller;
}

void publishHandedOverLabelPaths(const QStringList &arguments)
{
    const QStringList paths = labelPathsAmong(arguments);
    // A start without label paths emits nothing.
    if (!paths.isEmpty())
        Q_EMIT secondInstanceFilesController().filesArrived(paths);
}
