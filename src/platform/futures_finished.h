#pragma once

#include <QFuture>
#include <QList>

// Waits until every one of the futures has finished, whatever its work raised, and raises nothing: for a destructor
// whose object the work reads. What a work raised has reached whoever waited for its result, or is lost with the
// step that ends for another reason.
inline void waitUntilEveryFutureFinished(const QList<QFuture<void>> &futures)
{
    for (QFuture<void> future : futures) {
        try {
            future.waitForFinished();
        } catch (...) {
        }
    }
}
