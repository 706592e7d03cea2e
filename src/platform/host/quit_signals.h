#pragma once

#include <QObject>

namespace yarnloom {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the UI thread, so that a program asked to
// end (a log-out, kill, Ctrl+C in its terminal) ends as a close does instead of dying on the spot.
// The signal handler only writes a byte into a pipe the event loop watches. Nothing on Windows,
// which has no such signals. One per program.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

signals:
    void quitRequested(int signal);

private:
    void readSignal();
};

} // namespace yarnloom
