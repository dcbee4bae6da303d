#pragma once

#include <QObject>
#include <QStringList>

// True for a text whose lower-cased form ends with ".qbl"; ".qbl" alone counts, shorter text never does.
bool isLabelPath(const QString &argument);

// The label paths among the arguments, in their order.
QStringList labelPathsAmong(const QStringList &arguments);

// Label paths named on the command line; the main window takes (copies and empties) them after its
// first frame.
QStringList &pendingQblPaths();

// Broadcast of the label paths that later starts hand over, one list per start. A list emitted while
// nobody is connected is lost, as with any signal.
class SecondInstanceFilesController : public QObject {
    Q_OBJECT
public:
    static SecondInstanceFilesController &instance();

Q_SIGNALS:
    void filesArrived(const QStringList &paths);
};

inline SecondInstanceFilesController &secondInstanceFilesController()
{
    return SecondInstanceFilesController::instance();
}

// The running instance's answer to a hand-over: the label paths among the arguments, when there are
// any, become one event of secondInstanceFilesController.
void publishHandedOverLabelPaths(const QStringList &arguments);
