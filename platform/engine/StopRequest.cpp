/*
 * Holds one process-wide stop request in two flags, written by the signal handler or requestStop
 * and polled by whoever must stop.
 */
#include "platform/engine/StopRequest.hpp"

#include <csignal>

namespace engine {

namespace {

// volatile sig_atomic_t is a type that a signal handler may write.
volatile std::sig_atomic_t requested = 0;
volatile std::sig_atomic_t requestingSignal = 0;

void onStopSignal(int signal) {
    // The signal is stored before the flag, so a handler that interrupts the reader never shows a
    // request without its signal.
    requestingSignal = signal;
    requested = 1;
}

} // namespace

void catchStopSignals() {
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0; // no restart: a read that waits (the play prompt) returns
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

void requestStop(int signal) {
    requestingSignal = signal;
    requested = 1;
}

bool stopRequested() {
    return requested != 0;
}

int stopSignal() {
    return requested != 0 ? int(requestingSignal) : 0;
}

std::string signalName(int signal) {
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "signal " + std::to_string(signal);
    }
}

void clearStopRequest() {
    // The flag goes first, so stopSignal already answers 0 when the number is cleared.
    requested = 0;
    requestingSignal = 0;
}

} // namespace engine
