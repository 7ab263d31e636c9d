#include "engine/store/BackgroundWriter.h"

#include <pthread.h>

#include <algorithm>
#include <new>
#include <utility>

namespace engine {

BackgroundWriter& BackgroundWriter::shared() {
    static BackgroundWriter writer;
    return writer;
}

BackgroundWriter::BackgroundWriter() {
#ifndef __EMSCRIPTEN__
    // A child of fork() has none of its parent's threads: it starts with a writer of its own, and
    // the parent's waiting writes stay the parent's. The lock is held over the fork, so the child's
    // copy of the queue is whole.
    static BackgroundWriter* forked = nullptr;
    if (forked) return; // one process-wide writer takes part in forks
    forked = this;
    pthread_atfork([] { forked->mutex_.lock(); }, [] { forked->mutex_.unlock(); },
                   [] {
                       forked->mutex_.unlock();
                       new (&forked->wake_) std::condition_variable();
                       new (&forked->done_) std::condition_variable();
                       new (&forked->thread_) std::thread(); // the parent's, not running here
                       forked->queued_.clear();
                       forked->running_.clear();
                       forked->allSucceeded_ = true;
                   });
#endif
}

BackgroundWriter::~BackgroundWriter() {
    {
        std::lock_guard<std::mutex> hold(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
#ifndef __EMSCRIPTEN__
    if (thread_.joinable()) thread_.join();
#endif
}

void BackgroundWriter::queue(const std::string& path, Write write) {
#ifdef __EMSCRIPTEN__
    (void)path;
    bool written = write();
    std::lock_guard<std::mutex> hold(mutex_);
    allSucceeded_ = written && allSucceeded_;
#else
    {
        std::lock_guard<std::mutex> hold(mutex_);
        auto waiting =
            std::find_if(queued_.begin(), queued_.end(), [&](const Job& job) { return job.path == path; });
        if (waiting != queued_.end())
            waiting->write = std::move(write);
        else
            queued_.push_back({path, std::move(write)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
#endif
}

bool BackgroundWriter::isQueuedOrRunning(const std::string& path) const {
    return running_ == path ||
           std::any_of(queued_.begin(), queued_.end(), [&](const Job& job) { return job.path == path; });
}

bool BackgroundWriter::finish() {
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [this] { return queued_.empty() && running_.empty(); });
    bool succeeded = allSucceeded_;
    allSucceeded_ = true;
    return succeeded;
}

void BackgroundWriter::finish(const std::string& path) {
    std::unique_lock<std::mutex> hold(mutex_);
    done_.wait(hold, [&] { return !isQueuedOrRunning(path); });
}

void BackgroundWriter::run() {
    std::unique_lock<std::mutex> hold(mutex_);
    for (;;) {
        wake_.wait(hold, [this] { return stopping_ || !queued_.empty(); });
        if (queued_.empty()) return; // stopping, and everything written
        Job job = std::move(queued_.front());
        queued_.erase(queued_.begin());
        running_ = job.path;
        hold.unlock();
        bool written = job.write();
        job.write = nullptr; // what it holds goes before the writer waits again
        hold.lock();
        allSucceeded_ = written && allSucceeded_;
        running_.clear();
        done_.notify_all();
    }
}

} // namespace engine
