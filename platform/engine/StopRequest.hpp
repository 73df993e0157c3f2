#pragma once

#include <string>

namespace engine {

/// The program's request to stop, for all its engines at once: set by SIGTERM, SIGINT and SIGHUP
/// once `catchStopSignals` ran (instead of the process ending where it stands), or by the
/// program itself (a watched script's window was closed). Once it is set, every frame loop of
/// an engine (`Engine::run`, `Engine::runFor`) ends after the frame it is in, so that a command
/// ends between two frames and then saves and closes what it writes as at its normal end.
/// Reading it is safe from any thread; the handlers only set it.
void catchStopSignals();
/// Asks to stop; `signal` is the signal that asked, 0 when it was the program.
void requestStop(int signal = 0);
bool stopRequested();
/// The signal that asked to stop, 0 when none did (or the program asked).
int stopSignal();
/// "SIGTERM", "SIGINT", "SIGHUP", or "signal N".
std::string signalName(int signal);
/// Forgets the request (for a test, or a program that goes on after it).
void clearStopRequest();

} // namespace engine
