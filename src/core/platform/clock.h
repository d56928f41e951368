#pragma once
// Time reaches the core only through this interface, so the study loop and the
// scheduling rules run in tests with a fake clock.
#include <cstdint>

#include "core/util/date_time.h"

namespace veltara {

class Clock {
public:
    virtual ~Clock() = default;
    // The local date and time now.
    virtual DateTime now() const = 0;
    // A monotonic millisecond counter (for gauges and reaction times).
    virtual int64_t elapsedMs() const = 0;
};

// The real clock: the system's local time and steady clock.
class SystemClock final : public Clock {
public:
    DateTime now() const override;
    int64_t elapsedMs() const override;
};

}  // namespace veltara
