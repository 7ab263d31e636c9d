/*
 * Turns a ghost path into the bytes of a ghost file and back. encode writes a plain header through
 * Writer, then the samples as one zlib block; decode reads the same fields in the same order
 * through Reader and checks them before it unpacks the block. Both sides share the field order and
 * widths without any tags in the file, so a change to one needs the same change in the other.
 */
#include "game/world/XBGhostPath.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <zlib.h>

namespace vorn {
namespace {

constexpr std::string_view kMagic = "WGHOST1\n";
constexpr std::size_t kSampleBytes = 16;
constexpr unsigned kFacingLeft = 1;

class Writer {
  public:
    void u8(unsigned value) { bytes.push_back(static_cast<char>(value & 0xff)); }
    void u16(unsigned value) {
        u8(value);
        u8(value >> 8);
    }
    // Low half first, so 0x12345678 goes out as 78 56 34 12.
    void u32(std::uint32_t value) {
        u16(value & 0xffff);
        u16(value >> 16);
    }
    void f32(float value) {
        std::uint32_t bits;
        std::memcpy(&bits, &value, sizeof bits); // the web build's library has no std::bit_cast
        u32(bits);
    }
    // The limit, not the actual length, picks the width of the length prefix: two bytes for the
    // level file, one for an animation name. decode has to read each with the matching width.
    void text(std::string_view value, std::size_t limit) {
        std::size_t length = std::min(value.size(), limit);
        limit > 0xff ? u16(static_cast<unsigned>(length)) : u8(static_cast<unsigned>(length));
        bytes.append(value.substr(0, length));
    }
    std::string bytes;
};

// Reads little-endian values; once anything runs past the end, every later read gives zeros and
// `ok` stays false.
class Reader {
  public:
    explicit Reader(std::string_view bytes) : bytes(bytes) {}
    // take has already moved past the byte, hence the step back by one. The unsigned cast keeps
    // bytes from 0x80 up from turning negative.
    unsigned u8() { return take(1) ? static_cast<unsigned char>(bytes[at - 1]) : 0; }
    unsigned u16() {
        // The low part is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        unsigned low = u8();
        return low | (u8() << 8);
    }
    std::uint32_t u32() {
        std::uint32_t low = u16();
        return low | (static_cast<std::uint32_t>(u16()) << 16);
    }
    float f32() {
        std::uint32_t bits = u32();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    std::string text(std::size_t length) {
        if (!take(length)) return {};
        return std::string(bytes.substr(at - length, length));
    }
    std::string_view rest() const { return bytes.substr(std::min(at, bytes.size())); }
    bool ok = true;

  private:
    bool take(std::size_t count) {
        // The position never passes the end, so the subtraction cannot wrap, while adding a huge
        // count to the position could.
        if (!ok || bytes.size() - at < count) return ok = false;
        at += count;
        return true;
    }
    std::string_view bytes;
    std::size_t at = 0;
};

bool saneCoordinate(float value) { return std::isfinite(value) && std::fabs(value) <= XBGhostPath::kMaxCoordinate; }

// Each sample takes 3 * 4 + 2 + 1 + 1 = 16 bytes, which has to equal kSampleBytes, and
// unpackSample reads the fields in this order.
std::string packSamples(const std::vector<XBGhostSample>& samples) {
    Writer raw;
    for (const XBGhostSample& sample : samples) {
        raw.f32(sample.x);
        raw.f32(sample.y);
        raw.f32(sample.rotation);
        // A frame outside 16 bits is stored as the nearest end: -1 as 0, 70000 as 65535.
        raw.u16(static_cast<unsigned>(std::clamp(sample.frame, 0, 0xffff)));
        raw.u8(static_cast<unsigned>(sample.animation));
        raw.u8(sample.flipX ? kFacingLeft : 0);
    }
    return raw.bytes;
}

bool unpackSample(Reader& raw, std::size_t animations, XBGhostSample& sample) {
    sample.x = raw.f32();
    sample.y = raw.f32();
    sample.rotation = raw.f32();
    sample.frame = static_cast<int>(raw.u16());
    sample.animation = static_cast<int>(raw.u8());
    unsigned flags = raw.u8();
    sample.flipX = (flags & kFacingLeft) != 0;
    // The index check keeps the ghost's lookup in the animation table within bounds. A flag bit
    // other than the facing refuses the sample.
    return saneCoordinate(sample.x) && saneCoordinate(sample.y) && std::isfinite(sample.rotation) &&
           static_cast<std::size_t>(sample.animation) < animations && (flags & ~kFacingLeft) == 0;
}

} // namespace

int XBGhostPath::animationIndex(const std::string& name) {
    for (std::size_t i = 0; i < animations.size(); ++i)
        if (animations[i] == name) return static_cast<int>(i);
    // Indices stay within 0 to 254, so each fits the single byte that packSamples writes.
    if (animations.size() == kMaxAnimations) return static_cast<int>(kMaxAnimations - 1);
    animations.push_back(name);
    return static_cast<int>(animations.size() - 1);
}

std::string XBGhostPath::encode() const {
    Writer out;
    out.bytes.append(kMagic);
    out.text(levelFile, 0xffff);
    out.u32(static_cast<std::uint32_t>(timeHundredths));
    out.u8(static_cast<unsigned>(std::min(animations.size(), kMaxAnimations)));
    for (std::size_t i = 0; i < animations.size() && i < kMaxAnimations; ++i)
        out.text(animations[i], 0xff);
    std::size_t count = std::min(samples.size(), kMaxSamples);
    std::string raw = packSamples({samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(count)});
    // compressBound gives the worst-case size for this input. zlib takes packedSize as the room
    // available and sets it to the bytes used, so the string is cut to that before its size is
    // written.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packedSize, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), Z_BEST_COMPRESSION);
    packed.resize(packedSize);
    out.u32(static_cast<std::uint32_t>(count));
    out.u32(static_cast<std::uint32_t>(packed.size()));
    out.bytes += packed;
    return out.bytes;
}

std::optional<XBGhostPath> XBGhostPath::decode(std::string_view bytes, const std::string& levelFile,
                                               std::string& why) {
    if (bytes.substr(0, kMagic.size()) != kMagic) {
        why = "not a ghost file";
        return std::nullopt;
    }
    Reader in(bytes.substr(kMagic.size()));
    XBGhostPath path;
    path.levelFile = in.text(in.u16());
    path.timeHundredths = static_cast<int>(in.u32());
    unsigned animationCount = in.u8();
    for (unsigned i = 0; i < animationCount; ++i)
        path.animations.push_back(in.text(in.u8()));
    std::uint32_t count = in.u32();
    std::uint32_t packedSize = in.u32();
    std::string_view packed = in.rest();
    // One check covers the whole header, since a failed read yields zeros and leaves ok false. The
    // block must be exactly the rest of the input, so extra bytes at the end are refused as well.
    if (!in.ok || packed.size() != packedSize) {
        why = "truncated or damaged";
        return std::nullopt;
    }
    if (path.levelFile != levelFile) {
        why = "run in \"" + path.levelFile + "\", not in this level";
        return std::nullopt;
    }
    // The count is bounded before it sizes a buffer: at most 216000 * 16 = 3456000 bytes. A stored
    // time above 2147483647 has become negative in the cast and is refused here too.
    if (count == 0 || count > kMaxSamples || path.timeHundredths <= 0 || animationCount == 0) {
        why = "absurd length";
        return std::nullopt;
    }
    std::string raw(static_cast<std::size_t>(count) * kSampleBytes, '\0');
    uLongf rawSize = static_cast<uLongf>(raw.size());
    // More data than the buffer holds makes uncompress fail; less shows in rawSize, which comes
    // back as the length produced.
    if (uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        rawSize != raw.size()) {
        why = "damaged samples";
        return std::nullopt;
    }
    Reader samples(raw);
    path.samples.resize(count);
    for (XBGhostSample& sample : path.samples)
        if (!unpackSample(samples, path.animations.size(), sample)) {
            why = "absurd sample values";
            return std::nullopt;
        }
    return path;
}

} // namespace vorn
