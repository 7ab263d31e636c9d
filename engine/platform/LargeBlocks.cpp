#include "engine/platform/LargeBlocks.h"

#include <cstdlib> // defines __GLIBC__ where it is glibc
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace engine {

void giveLargeBlocksBackWhenFreed() {
#ifdef __GLIBC__
    // Below a picture's pixels; the blocks a frame makes and frees (vertices,
    // draw lists) are smaller and stay on the heap, cheap to reuse.
    constexpr int kLargeBlockBytes = 4 << 20;
    // Setting the threshold also stops glibc from moving it.
    mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

} // namespace engine
