/*
 * Finished or already failed replies are skipped; any other is aborted.
 */
#include "services/reply_abort.h"

#include <QNetworkReply>

void abortUnlessFailed(QNetworkReply &reply)
{
    if (reply.isFinished() || reply.error() != QNetworkReply::NoError)
        return;
    reply.abort();
}
