#pragma once

#include <QFuture>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

namespace yarnloom {

// The one pool every piece of the program's background work runs on: the library's reading and
// the spelling dictionary's load. Its own rather than Qt's global pool, whose size follows the
// processors: on two of them a reading would have no thread left for its readers beside the
// dictionary's load. Threads are made as work comes and end when idle for a while.
QThreadPool& backgroundPool();

// Runs work on the pool. Whoever starts work waits for its future before what the work touches
// goes away: a QFuture does not wait when it is dropped.
template <class Work> auto runInBackground(Work&& work) {
    return QtConcurrent::run(&backgroundPool(), std::forward<Work>(work));
}

} // namespace yarnloom
