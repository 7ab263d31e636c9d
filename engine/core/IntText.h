#pragma once

#include <string_view>

namespace engine {

// Reads a decimal integer as C's atoi does (leading spaces, an optional sign,
// the digits up to the first other character), but defined for every text:
// a number beyond int's range is clamped to it, and a text that does not
// start with a number reads as 0. Either is one log line naming `what` (the
// kind of value, e.g. "int parameter"). An empty or blank text reads as 0
// without a line: it is a value left out, not a wrong one.
int readInt(std::string_view text, const char* what);

} // namespace engine
