/*
 * Turns termination signals into the Qt signal quitRequested on hosts other than Windows, where
 * the class does nothing. The handler writes the signal number as one byte into a socket pair, and
 * a notifier on the other end has the event loop call readSignal, which emits outside the handler.
 * The pair is global, so only one QuitSignals may live at a time.
 */
#include "quit_signals.h"

#ifndef _WIN32
#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace yarnloom {

#ifndef _WIN32

namespace {

// The pipe the handler writes to; a handler can reach nothing but a plain global.
int signalPipe[2] = {-1, -1};
constexpr int Handled[] = {SIGTERM, SIGINT, SIGHUP};

// A handler may call only async-signal-safe functions; write is one, emitting a Qt signal is not.
extern "C" void onQuitSignal(int signal) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) {
        return;
    }
    // Non-blocking ends keep the handler from waiting on a full buffer and let the loop in
    // readSignal stop once it is drained.
    for (const int end : signalPipe) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    auto* notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &QuitSignals::readSignal);
    struct sigaction action {};
    action.sa_handler = onQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // Installed last, when the pair and its reader are ready.
    for (const int signal : Handled) {
        ::sigaction(signal, &action, nullptr);
    }
}

QuitSignals::~QuitSignals() {
    // The default actions return before the ends close, so no later signal writes to a closed
    // descriptor.
    for (const int signal : Handled) {
        std::signal(signal, SIG_DFL);
    }
    for (int& end : signalPipe) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

void QuitSignals::readSignal() {
    unsigned char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1) {
        emit quitRequested(byte);
    }
}

#else

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {}
QuitSignals::~QuitSignals() = default;
void QuitSignals::readSignal() {}

#endif

} // namespace yarnloom
