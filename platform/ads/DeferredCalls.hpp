#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>

namespace ads {

/// Calls waiting for a moment on a clock of seconds. `runDue` runs those that are due, in order
/// of due time and, at equal times, of adding. A call added while `runDue` runs waits for the
/// next `runDue`, even when it is already due.
class DeferredCalls {
public:
    /// Receives the time the call was due at, which may lie before the clock's present.
    using Call = std::function<void(double dueTime)>;
    using Id = std::uint64_t;

    /// Adds `call`, due at `dueTime`; the id cancels it again.
    Id add(double dueTime, Call call);
    /// Drops the call if it has not run yet; a call cancelled during `runDue` does not run.
    void cancel(Id id);
    /// Runs the calls due at `now` that were added before this run began; each call is
    /// destroyed right after it returns.
    void runDue(double now);

private:
    using Key = std::pair<double, Id>;
    std::map<Key, Call> calls_;
    Id nextId_ = 1;
};

} // namespace ads
