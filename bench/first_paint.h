#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace yarnloom::bench {

// Runs done once window has painted for the first time (the moment a user sees it), after the
// whole paint, children included, has been flushed.
inline void onFirstPaint(QWidget& window, std::function<void()> done) {
    class Watcher : public QObject {
    public:
        Watcher(QWidget& window, std::function<void()> done)
            : QObject(&window), done_(std::move(done)) {
            window.installEventFilter(this);
        }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Paint && watched == parent() && done_) {
                QMetaObject::invokeMethod(this, std::exchange(done_, {}), Qt::QueuedConnection);
            }
            return false;
        }

    private:
        std::function<void()> done_;
    };
    new Watcher(window, std::move(done));
}

// Ends the program once window has painted for the first time, at once: work the program queues
// for after its first paint (the editor's spelling dictionary) and the tear-down are not part of
// the start-up it measures.
inline void quitAfterFirstPaint(QWidget& window) {
    onFirstPaint(window, [] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
}

} // namespace yarnloom::bench
