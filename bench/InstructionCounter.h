#pragma once

// The instructions this thread runs in user space, from the processor's own
// counter through the kernel (perf_event_open). Times on a busy machine wander
// by tens of percent; these counts do not. Unavailable off Linux, where the
// kernel or the machine (a virtual one, often) gives no such counter, and
// under valgrind, whose emulator would have the processor count its own work.

#include <cstdint>

#if defined(__linux__)
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#if __has_include(<valgrind/valgrind.h>)
#include <valgrind/valgrind.h>
#endif

namespace bench {

inline bool runningOnValgrind() {
#if __has_include(<valgrind/valgrind.h>)
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

class InstructionCounter {
  public:
    InstructionCounter() {
#if defined(__linux__)
        if (runningOnValgrind()) return;
        perf_event_attr attributes{};
        attributes.size = sizeof attributes;
        attributes.type = PERF_TYPE_HARDWARE;
        attributes.config = PERF_COUNT_HW_INSTRUCTIONS;
        attributes.exclude_kernel = 1;
        attributes.exclude_hv = 1;
        // Pinned: never shared in turns with other counters (which would leave gaps in the count); when
        // the processor cannot hold it, reading fails instead.
        attributes.pinned = 1;
        // This thread, on whatever processor it runs, from now on.
        descriptor_ = static_cast<int>(syscall(SYS_perf_event_open, &attributes, 0, -1, -1, 0));
        count();
#endif
    }
    ~InstructionCounter() { close(); }
    InstructionCounter(const InstructionCounter&) = delete;
    InstructionCounter& operator=(const InstructionCounter&) = delete;

    // False once a read has failed: the counts taken until then would be incomplete.
    bool available() const { return descriptor_ >= 0; }

    // The instructions counted so far; 0 when unavailable.
    std::uint64_t count() {
        std::uint64_t value = 0;
#if defined(__linux__)
        if (descriptor_ >= 0 && ::read(descriptor_, &value, sizeof value) != sizeof value) close();
#endif
        return value;
    }

  private:
    void close() {
#if defined(__linux__)
        if (descriptor_ >= 0) ::close(descriptor_);
#endif
        descriptor_ = -1;
    }

    int descriptor_ = -1;
};

} // namespace bench
