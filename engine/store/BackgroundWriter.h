#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Writes files on a thread of its own, so that a save costs its caller only
// the time to hand the bytes over. Writes run one at a time in the order
// they were asked for; a write still waiting when a newer one for the same
// file comes is replaced by it (the newest bytes win, the old ones are never
// written). `finish` waits for the writes asked for so far; the destructor
// finishes them too, so nothing asked for is lost when the program ends
// (the process-wide writer is destroyed with the other statics at exit).
// Where there are no threads (the browser build) each write runs at once.
class BackgroundWriter {
  public:
    // Writes one file; false when it could not (it logs why). Runs on the
    // writer's thread, so it touches nothing the caller's thread changes.
    using Write = std::function<bool()>;

    static BackgroundWriter& shared();

    BackgroundWriter();
    ~BackgroundWriter();
    BackgroundWriter(const BackgroundWriter&) = delete;
    BackgroundWriter& operator=(const BackgroundWriter&) = delete;

    // `write` writes the file at `path`, replacing a write of it still waiting.
    void queue(const std::string& path, Write write);
    // Waits until every write asked for is done; whether all of them since
    // the last `finish` succeeded.
    bool finish();
    // Waits until no write of `path` is waiting or running.
    void finish(const std::string& path);

  private:
    struct Job {
        std::string path;
        Write write;
    };

    void run();
    bool isQueuedOrRunning(const std::string& path) const;

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::vector<Job> queued_;
    std::string running_; // the path being written, "" when idle
    bool stopping_ = false, allSucceeded_ = true;
    std::thread thread_; // started by the first write
};

} // namespace engine
