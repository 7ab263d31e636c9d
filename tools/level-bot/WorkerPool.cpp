/*
 * Limits how many forked processes run at once through a counting semaphore in shared memory,
 * which scoped turns take and give back.
 */
#include "WorkerPool.h"

#include <sys/mman.h>

#include <cerrno>
#include <stdexcept>

namespace bot {

WorkerPool::WorkerPool(int workers) {
    void* shared = mmap(nullptr, sizeof(sem_t), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (shared == MAP_FAILED) throw std::runtime_error("level-bot: no shared memory for the workers");
    free = static_cast<sem_t*>(shared);
    // The 1 makes it work across processes; with 3 workers, a fourth turn waits until one ends.
    sem_init(free, 1, static_cast<unsigned>(workers));
}

WorkerPool::~WorkerPool() {
    sem_destroy(free);
    munmap(free, sizeof(sem_t));
}

WorkerPool::Turn::Turn(WorkerPool* pool) : pool(pool) {
    if (!pool) return;
    // A signal can end the wait with no worker taken, so only then wait again.
    while (sem_wait(pool->free) != 0 && errno == EINTR) {
    }
}

WorkerPool::Turn::~Turn() {
    if (pool) sem_post(pool->free);
}

} // namespace bot
