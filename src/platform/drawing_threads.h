#pragma once

#include <QObject>
#include <QThreadPool>

// Qt keeps each thread's fonts (its font cache, the FreeType faces of its engines) until the thread ends, and a
// thread that ends after the application object has gone frees them into font storage already destroyed: a
// crash on leaving. A thread ends with its pool: Qt's global pool goes in QCoreApplication's destructor, after
// the GUI has gone, and a pool of the program's own (a static one, or one owned by an object the application
// owns) later still.

// A thread pool whose work may draw text (labels, pictures that hold text), ended with the others below.
class DrawingThreadPool : public QThreadPool {
public:
    explicit DrawingThreadPool(QObject *parent = nullptr);
    ~DrawingThreadPool() override;
};

// Held by every program's main right after its application object, so that it goes just before it: first deletes
// what `endedBeforeApplication` parents, then waits for the work of Qt's global pool and of every `DrawingThreadPool`
// (running the main thread's events meanwhile, for work that waits on it) and ends their threads, while fonts and the
// application are still there.
class DrawingThreadsEndBeforeApplication {
public:
    DrawingThreadsEndBeforeApplication() = default;
    ~DrawingThreadsEndBeforeApplication();
    DrawingThreadsEndBeforeApplication(const DrawingThreadsEndBeforeApplication &) = delete;
    DrawingThreadsEndBeforeApplication &operator=(const DrawingThreadsEndBeforeApplication &) = delete;
};

// The parent of the main thread's objects that must not outlive the application object: a network call's client,
// whose own thread (Qt's HTTP thread, still starting while the program leaves) would reach its event loop once the
// application has gone. Deleted as the program leaves.
QObject *endedBeforeApplication();

// Whether the program is leaving: its main thread is waiting for the drawing threads and takes no more calls
// from them (`callOnUiThread` then gives its `ended`).
bool programLeaving();
