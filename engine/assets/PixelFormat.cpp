/*
 * Converts single texels between the stored layouts and RGBA8, and reduces whole images to the
 * precision of a layout. unpackPixel and packPixel define the layouts. For formats with
 * independent channels, quantisePixels derives its tables by running probe texels through that
 * pair, so a layout change carries over by itself. The luminance formats take a path that repeats
 * their rule by hand and must be kept in step with the pair.
 */
#include "engine/assets/PixelFormat.h"

namespace engine {
namespace {

// Multiplying by 17 repeats the four bits: 0xA becomes 0xAA. The widen functions expect a value
// already masked to its width.
std::uint8_t widen4(unsigned v) { return static_cast<std::uint8_t>(v * 17); }
// The top bits refill the low ones: 31 becomes 248 | 7 = 255, and 16 becomes 128 | 4 = 132.
std::uint8_t widen5(unsigned v) { return static_cast<std::uint8_t>((v << 3) | (v >> 2)); }
std::uint8_t widen6(unsigned v) { return static_cast<std::uint8_t>((v << 2) | (v >> 4)); }

// Built byte by byte, so neither the host's byte order nor the alignment of `in` matters.
unsigned read16(const std::uint8_t* in) { return in[0] | (in[1] << 8); }
void write16(std::uint8_t* out, unsigned v) {
    out[0] = static_cast<std::uint8_t>(v & 0xFF);
    out[1] = static_cast<std::uint8_t>(v >> 8);
}

// Channels come by value, so a caller may pass bytes of the very texel being overwritten, as
// quantiseLuminance does.
void setRgba(std::uint8_t* out, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    out[0] = r;
    out[1] = g;
    out[2] = b;
    out[3] = a;
}

// The weights add up to 1000 and the 500 rounds to nearest, so a grey texel keeps its value: 255
// gives 255500 / 1000 = 255. Pure red gives 76.
std::uint8_t luminance(const std::uint8_t* rgba) {
    return static_cast<std::uint8_t>((rgba[0] * 299 + rgba[1] * 587 + rgba[2] * 114 + 500) / 1000);
}

} // namespace

const char* pixelFormatName(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888:
        return "RGBA8888";
    case PixelFormat::RGB888:
        return "RGB888";
    case PixelFormat::RGB565:
        return "RGB565";
    case PixelFormat::RGBA4444:
        return "RGBA4444";
    case PixelFormat::RGBA5551:
        return "RGBA5551";
    case PixelFormat::A8:
        return "A8";
    case PixelFormat::L8:
        return "L8";
    case PixelFormat::LA88:
        return "LA88";
    }
    // Reached only by a value outside the enum. With no default label, a compiler that checks enum
    // switches can report a format left out.
    return "?";
}

std::size_t bytesPerPixel(PixelFormat format) {
    switch (format) {
    case PixelFormat::RGBA8888:
        return 4;
    case PixelFormat::RGB888:
        return 3;
    case PixelFormat::RGB565:
    case PixelFormat::RGBA4444:
    case PixelFormat::RGBA5551:
    case PixelFormat::LA88:
        return 2;
    case PixelFormat::A8:
    case PixelFormat::L8:
        return 1;
    }
    return 4;
}

// Reads as many bytes as bytesPerPixel gives for the format and writes four.
void unpackPixel(PixelFormat format, const std::uint8_t* in, std::uint8_t* out) {
    switch (format) {
    case PixelFormat::RGBA8888:
        setRgba(out, in[0], in[1], in[2], in[3]);
        return;
    case PixelFormat::RGB888:
        setRgba(out, in[0], in[1], in[2], 255);
        return;
    case PixelFormat::RGB565: {
        unsigned v = read16(in);
        // 0x8410 splits into 16, 32 and 16, which widen to 132, 130 and 132.
        setRgba(out, widen5(v >> 11), widen6((v >> 5) & 0x3F), widen5(v & 0x1F), 255);
        return;
    }
    case PixelFormat::RGBA4444: {
        unsigned v = read16(in);
        // 0x1234 reads as 17, 34, 51, 68.
        setRgba(out, widen4(v >> 12), widen4((v >> 8) & 0xF), widen4((v >> 4) & 0xF), widen4(v & 0xF));
        return;
    }
    case PixelFormat::RGBA5551: {
        unsigned v = read16(in);
        setRgba(out, widen5(v >> 11), widen5((v >> 6) & 0x1F), widen5((v >> 1) & 0x1F), (v & 1) ? 255 : 0);
        return;
    }
    case PixelFormat::A8:
        setRgba(out, 255, 255, 255, in[0]);
        return;
    case PixelFormat::L8:
        setRgba(out, in[0], in[0], in[0], 255);
        return;
    case PixelFormat::LA88:
        setRgba(out, in[0], in[0], in[0], in[1]);
        return;
    }
}

// Narrowing cuts the low bits without rounding. The output needs room for bytesPerPixel bytes.
void packPixel(PixelFormat format, const std::uint8_t* rgba, std::uint8_t* out) {
    unsigned r = rgba[0], g = rgba[1], b = rgba[2], a = rgba[3];
    switch (format) {
    case PixelFormat::RGBA8888:
        setRgba(out, rgba[0], rgba[1], rgba[2], rgba[3]);
        return;
    case PixelFormat::RGB888:
        out[0] = rgba[0];
        out[1] = rgba[1];
        out[2] = rgba[2];
        return;
    case PixelFormat::RGB565:
        // Colour 200, 100, 50 becomes 25, 25 and 6, packed as 0xCB26.
        write16(out, ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
        return;
    case PixelFormat::RGBA4444:
        write16(out, ((r >> 4) << 12) | ((g >> 4) << 8) | ((b >> 4) << 4) | (a >> 4));
        return;
    case PixelFormat::RGBA5551:
        // One bit of alpha: 128 and above count as opaque, 127 and below as clear.
        write16(out, ((r >> 3) << 11) | ((g >> 3) << 6) | ((b >> 3) << 1) | (a >> 7));
        return;
    case PixelFormat::A8:
        out[0] = rgba[3];
        return;
    case PixelFormat::L8:
        out[0] = luminance(rgba);
        return;
    case PixelFormat::LA88:
        out[0] = luminance(rgba);
        out[1] = rgba[3];
        return;
    }
}

namespace {

// Formats whose channels quantise each on its own (all but the luminance ones) do it through a
// table per channel, built from the texel layout itself: no branch per texel.
bool channelsIndependent(PixelFormat format) {
    // Luminance mixes three colours into one value, which a table per channel cannot express.
    return format != PixelFormat::L8 && format != PixelFormat::LA88;
}

void quantiseByChannel(PixelFormat format, std::uint8_t* rgba, std::size_t pixelCount) {
    // Each entry holds what a channel value becomes after a round trip through the format: in
    // RGBA4444, 200 packs to 12 and returns as 204. A channel the format lacks gets a constant
    // column, such as 255 for alpha in RGB565.
    std::uint8_t table[4][256];
    std::uint8_t probe[4], packed[4], kept[4];
    for (unsigned v = 0; v < 256; ++v) {
        // One probe fills all four tables at once, which is right only because no channel's result
        // depends on another.
        setRgba(probe, std::uint8_t(v), std::uint8_t(v), std::uint8_t(v), std::uint8_t(v));
        packPixel(format, probe, packed);
        unpackPixel(format, packed, kept);
        for (int c = 0; c < 4; ++c)
            table[c][v] = kept[c];
    }
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        rgba[0] = table[0][rgba[0]];
        rgba[1] = table[1][rgba[1]];
        rgba[2] = table[2][rgba[2]];
        rgba[3] = table[3][rgba[3]];
    }
}

void quantiseLuminance(PixelFormat format, std::uint8_t* rgba, std::size_t pixelCount) {
    const bool keepsAlpha = format == PixelFormat::LA88;
    for (std::size_t i = 0; i < pixelCount; ++i, rgba += 4) {
        // Computed before setRgba overwrites the colours it is made from.
        std::uint8_t grey = luminance(rgba);
        setRgba(rgba, grey, grey, grey, keepsAlpha ? rgba[3] : 255);
    }
}

} // namespace

// A second pass with the same format changes nothing, since the widened values narrow back to the
// same bits.
void quantisePixels(PixelFormat format, std::uint8_t* rgba, std::size_t pixelCount) {
    if (format == PixelFormat::RGBA8888) return;
    if (channelsIndependent(format))
        quantiseByChannel(format, rgba, pixelCount);
    else
        quantiseLuminance(format, rgba, pixelCount);
}

} // namespace engine
