// Preloaded (LD_PRELOAD) into a Qt Widgets program that is not built for measuring, such as the
// shipped editor: ends the program once its first top-level window has painted, as
// first_paint.h ends the bench-only programs, so that the shipped binary's start-up is measured
// from outside with nothing of it changed.
//
// QtCore calls qt_startup_hook(), an exported function that does nothing, from inside the
// QCoreApplication constructor, once the application object exists; it is there for tools to
// replace, and a preloaded library's definition comes first in the lookup. The replacement
// installs an event filter on the application, which sees every event of the main thread
// before its receiver does, the paint events of every widget among them. That works whatever
// the program's main does: no waiting for the application from a thread of our own, no guess at
// which function shows the window. The library is not linked to Qt (see CMakeLists.txt): the
// program it is loaded into brings Qt, in the program's own order.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace {

class FirstPaint : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow()) {
            seen_ = true;
            // Queued, so that the whole paint, children included, is done and flushed first.
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fflush(nullptr);
                    std::_Exit(0);
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

extern "C" Q_DECL_EXPORT void qt_startup_hook() {
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new FirstPaint(app));
}
