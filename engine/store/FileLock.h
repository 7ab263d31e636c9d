#pragma once

#include <string>

namespace engine {

// An exclusive advisory lock (flock) on a file, created when missing, held while the object lives.
// Other processes that lock the same file wait until it is released; the system releases it when the
// process dies, so a crash never leaves a folder locked. A lock that cannot be taken (a folder that
// does not exist or cannot be written, a file system without locks) is simply not held: `held()` is
// false.
class FileLock {
  public:
    explicit FileLock(const std::string& path);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return fd_ >= 0; }

  private:
    int fd_ = -1;
};

} // namespace engine
