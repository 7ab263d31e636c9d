#include "engine/assets/Ccz.h"

#include <cstdint>
#include <zlib.h>

namespace engine {
namespace {

constexpr std::size_t kHeaderSize = 16;
// A wrong length field must not make us allocate without bound.
constexpr std::uint32_t kMaxInflatedSize = 256u << 20;

std::uint32_t readBigEndian(std::string_view bytes, std::size_t offset, std::size_t width) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < width; ++i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[offset + i]);
    return value;
}

} // namespace

bool isCcz(std::string_view bytes) { return bytes.size() >= 4 && bytes.substr(0, 3) == "CCZ"; }

bool inflateCcz(std::string_view bytes, std::string& out, std::string& error) {
    if (bytes.size() < kHeaderSize) {
        error = "truncated CCZ header";
        return false;
    }
    if (bytes.substr(0, 4) != "CCZ!") {
        error = "unsupported CCZ variant (encrypted or unknown signature)";
        return false;
    }
    std::uint32_t compression = readBigEndian(bytes, 4, 2);
    if (compression != 0) {
        error = "unknown CCZ compression type " + std::to_string(compression);
        return false;
    }
    std::uint32_t length = readBigEndian(bytes, 12, 4);
    if (length == 0 || length > kMaxInflatedSize) {
        error = "CCZ uncompressed length " + std::to_string(length) + " is out of range";
        return false;
    }
    out.assign(length, '\0');
    std::string_view packed = bytes.substr(kHeaderSize);
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = length;
    if (inflateInit(&stream) != Z_OK) {
        error = "cannot start zlib";
        return false;
    }
    int result = inflate(&stream, Z_FINISH);
    inflateEnd(&stream);
    if (result == Z_STREAM_END && stream.avail_out == 0) return true;
    if (result == Z_STREAM_END)
        error = "CCZ data holds fewer bytes than its header says";
    else if (result == Z_DATA_ERROR)
        error = "corrupt CCZ data";
    else if (stream.avail_out == 0)
        error = "CCZ data holds more bytes than its header says";
    else
        error = "truncated CCZ data";
    out.clear();
    return false;
}

} // namespace engine
