#pragma once

#include <semaphore.h>

namespace bot {

// How many of the searches' processes play frames at once, whichever level
// they search: a count shared by every process forked after it was made.
class WorkerPool {
  public:
    explicit WorkerPool(int workers);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Holds a worker for as long as it lives.
    class Turn {
      public:
        explicit Turn(WorkerPool* pool);
        ~Turn();
        Turn(const Turn&) = delete;
        Turn& operator=(const Turn&) = delete;

      private:
        WorkerPool* pool;
    };

  private:
    sem_t* free = nullptr;
};

} // namespace bot
