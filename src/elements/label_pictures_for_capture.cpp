#include "elements/label_picture_store.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPromise>
#include <QTimer>

// How a capture waits for the pictures it draws: every one settled, or its time up.

LabelPicture LabelPictureStore::pictureForCapture(const QString &path, const LabelPictureDraws &places)
{
    const LabelPicture settled = picture(path, LabelPictureWait::Background, places);
    const QString key = keyOf(path);
    // Drawn from a smaller decode, the picture would print blurred: no room to read it larger is said instead.
    if (const KeptLabelPicture *kept = _kept.find(key);
        kept && !keptPictureServes(*kept, places) && largerRefused(key))
        return failedPicture(key);
    return settled;
}

QFuture<LabelCapturePictures> LabelPictureStore::settledPictures(const QStringList &paths,
                                                                 const LabelCapturePictureDraws &draws)
{
    // Answered once: when the last picture settles, or when the budget has passed. The promise goes with the
    // answer, so that nothing holds the pictures once the capture is done with them.
    struct Ask {
        std::optional<QPromise<LabelCapturePictures>> answer;
        LabelCapturePictures pictures;
        QStringList unsettled;
    };
    auto ask = std::make_shared<Ask>();
    ask->answer.emplace().start();
    ask->unsettled = paths;
    ask->unsettled.removeDuplicates();
    QFuture<LabelCapturePictures> answered = ask->answer->future();
    const auto answer = [ask] {
        if (!ask->answer)
            return;
        for (const QString &path : std::as_const(ask->unsettled)) {
            qWarning().noquote() << QStringLiteral("[LabelPictures] %1 not shown: not loaded within %2 s")
                                        .arg(labelImagePathIsDataAddress(path) ? QStringLiteral("embedded picture")
                                                                               : path)
                                        .arg(decodeBudgetMs / 1000);
            ask->pictures.insert(path, {.failure = {.reason = LabelPictureFailure::Reason::NotLoadedInTime,
                                                    .limitSeconds = decodeBudgetMs / 1000}});
        }
        ask->answer->addResult(std::exchange(ask->pictures, {}));
        ask->answer->finish();
        ask->answer.reset();
    };
    // Every picture is asked for before any is taken, in the order given (which decides which are shown when
    // not all fit in memory); each is taken as it settles, before a later one can make it give way.
    QList<std::pair<QString, QFuture<void>>> loads;
    for (const QString &path : std::as_const(ask->unsettled))
        loads.append({path, preload(path, draws.value(path, {labelPictureWhole}))});
    for (auto &[path, load] : loads) {
        load.then(this, [this, ask, path = path, places = draws.value(path, {labelPictureWhole}), answer] {
            if (!ask->answer)
                return;
            ask->pictures.insert(path, pictureForCapture(path, places));
            ask->unsettled.removeOne(path);
            if (ask->unsettled.isEmpty())
                answer();
        });
    }
    if (ask->unsettled.isEmpty())
        answer();
    else
        QTimer::singleShot(decodeBudgetMs, this, answer);
    return answered;
}

QFuture<LabelCapturePictures> labelPicturesForCapture(const QStringList &paths, const LabelCapturePictureDraws &draws)
{
    auto answer = std::make_shared<QPromise<LabelCapturePictures>>();
    answer->start();
    QFuture<LabelCapturePictures> answered = answer->future();
    QMetaObject::invokeMethod(QCoreApplication::instance(), [paths, draws, answer] {
        LabelPictureStore::instance()
            .settledPictures(paths, draws)
            .then([answer](const LabelCapturePictures &pictures) {
                answer->addResult(pictures);
                answer->finish();
            });
    });
    return answered;
}
