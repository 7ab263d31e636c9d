#pragma once

#include <string>
#include <string_view>

namespace engine {

// CCZ: a 16-byte header ("CCZ!", big-endian compression type 0 = zlib,
// version, reserved, uncompressed length) followed by one zlib stream.
bool isCcz(std::string_view bytes);
// Inflates a CCZ file; false with the reason in `error` when the header is
// unknown or the stream is truncated or corrupt.
bool inflateCcz(std::string_view bytes, std::string& out, std::string& error);

} // namespace engine
