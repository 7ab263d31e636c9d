/*
 * Keeps the text of the first fault and only counts later ones; the destructor writes the line, or
 * nothing without faults.
 */
#include "engine/assets/FaultLog.h"

#include "engine/core/Log.h"

namespace engine {

FaultLog::~FaultLog() {
    if (count_ == 1) log("%s: %s: %s", what_, fileName_.c_str(), first_.c_str());
    if (count_ > 1)
        log("%s: %s: %s (and %zu more faults)", what_, fileName_.c_str(), first_.c_str(), count_ - 1);
}

void FaultLog::add(std::string fault) {
    if (count_++ == 0) first_ = std::move(fault);
}

} // namespace engine
