#pragma once

namespace engine {

// Makes the C library give every block of memory of at least a few megabytes
// pages of its own, handed back to the system when the block is freed.
// Otherwise glibc raises that threshold each time such a block is freed, and
// later pictures of that size (a decoded atlas, a screenful being scaled)
// come from its heap, which keeps their pages once they are freed: a level
// holds on to most of what its loading ever decoded. Call it first in main,
// before any large block is made. Nothing where the library is not glibc.
void giveLargeBlocksBackWhenFreed();

} // namespace engine
