#include "background_work.h"

namespace yarnloom {

namespace {

// A reading's batching thread and its four readers, the dictionary's load, and room to spare.
constexpr int BackgroundThreads = 8;

} // namespace

QThreadPool& backgroundPool() {
    // Ends with the program, after waiting for its threads: by then every piece of work has been
    // waited for by its owner.
    static QThreadPool pool;
    static const bool configured = [] {
        pool.setObjectName(QStringLiteral("Background"));
        pool.setMaxThreadCount(BackgroundThreads);
        return true;
    }();
    static_cast<void>(configured);
    return pool;
}

} // namespace yarnloom
