#include "engine/assets/Ccz.h"

#include <algorithm>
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

// Inflates into out until the stream ends, fails or out holds limit bytes.
// out grows with what the stream really yields, not with what a header
// claims, so a short file cannot make us allocate (and clear) a large buffer.
int inflateUpTo(z_stream& stream, std::string& out, std::size_t limit) {
    constexpr std::size_t kFirstStep = 64 << 10;
    out.clear();
    int result = Z_OK;
    while (result == Z_OK && out.size() < limit) {
        std::size_t done = out.size();
        out.resize(std::min(limit, std::max(2 * done, kFirstStep)));
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + done);
        stream.avail_out = static_cast<uInt>(out.size() - done);
        result = inflate(&stream, Z_NO_FLUSH);
        out.resize(out.size() - stream.avail_out);
    }
    return result;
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
    std::string_view packed = bytes.substr(kHeaderSize);
    z_stream stream{};
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    stream.avail_in = static_cast<uInt>(packed.size());
    if (inflateInit(&stream) != Z_OK) {
        error = "cannot start zlib";
        return false;
    }
    int result = inflateUpTo(stream, out, length);
    bool longer = false;
    if (result == Z_OK) { // the length is reached before the stream's end: is there more?
        Bytef extra = 0;
        stream.next_out = &extra;
        stream.avail_out = 1;
        result = inflate(&stream, Z_FINISH);
        longer = stream.avail_out == 0;
    }
    inflateEnd(&stream);
    if (result == Z_STREAM_END && !longer && out.size() == length) return true;
    if (longer)
        error = "CCZ data holds more bytes than its header says";
    else if (result == Z_STREAM_END)
        error = "CCZ data holds fewer bytes than its header says";
    else if (result == Z_DATA_ERROR)
        error = "corrupt CCZ data";
    else
        error = "truncated CCZ data";
    out.clear();
    return false;
}

} // namespace engine
