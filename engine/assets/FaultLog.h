#pragma once

#include <cstddef>
#include <string>

namespace engine {

// Collects the faults found in one file and, when it goes out of scope, logs
// them as one line: "<what>: <file>: <first fault> (and N more faults)".
// A bad file then costs one line however broken it is.
class FaultLog {
  public:
    FaultLog(const char* what, std::string fileName) : what_(what), fileName_(std::move(fileName)) {}
    ~FaultLog();
    FaultLog(const FaultLog&) = delete;
    FaultLog& operator=(const FaultLog&) = delete;

    void add(std::string fault);
    std::size_t count() const { return count_; }

  private:
    const char* what_;
    std::string fileName_;
    std::string first_;
    std::size_t count_ = 0;
};

} // namespace engine
