/*
 * Decodes small pictures made on the spot through TextureCache and checks the pixels, sizes and
 * formats that come out, or the one log line a bad file leaves. The tests write PNG, JPEG, PVR and
 * CCZ files into the test's folder, some of them damaged on purpose, and load them by name with
 * addImage. The cache keeps textures by path and holds the settings for later loads, such as
 * default format, content scale and the premultiplied switch. So a setting has to come before the
 * load it should affect, and a name used again needs the cache cleared first.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "AssetTest.h"
#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

using TextureTest = AssetTest;

// Builds binary content from plain numbers. Zero bytes stay in the string, where a literal
// converted from a C string would end at the first one, and values above 127 are cast here once
// instead of at every use.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out.push_back(static_cast<char>(v));
    return out;
}

// Two texels in each uncompressed layout, as the file stores them, and what
// they read as in straight RGBA8.
struct LayoutCase {
    // The layout the texture must report after loading; the decoder has to keep it and not widen
    // the picture to RGBA8888.
    PixelFormat format;
    std::uint32_t version2Code;
    std::uint32_t bitsPerPixel;
    std::uint64_t version3Code;
    // Both texels, packed one after the other, so the length is 2 * bitsPerPixel / 8 bytes: 8 for
    // RGBA8888, 6 for RGB888, 2 for A8.
    std::string texels;
    Color4B first, second;
};

// The 16-bit texels are stored low byte first. In RGBA4444 the bytes 0x80, 0x08 make 0x0880, which
// is red 0, green 8, blue 8, alpha 0; a 4-bit value is widened by 17, so 8 becomes 136. Layouts
// without alpha read as opaque, and A8 reads as white with the stored alpha.
const LayoutCase kLayouts[] = {
    {PixelFormat::RGBA8888,
     0x12,
     32,
     0x0808080861626772ull,
     bytes({10, 20, 30, 40, 250, 251, 252, 253}),
     {10, 20, 30, 40},
     {250, 251, 252, 253}},
    {PixelFormat::RGB888,
     0x15,
     24,
     0x0008080800626772ull,
     bytes({1, 2, 3, 4, 5, 6}),
     {1, 2, 3, 255},
     {4, 5, 6, 255}},
    {PixelFormat::RGB565,
     0x13,
     16,
     0x0005060500626772ull,
     bytes({0x00, 0xF8, 0xE0, 0x07}),
     {255, 0, 0, 255},
     {0, 255, 0, 255}},
    {PixelFormat::RGBA4444,
     0x10,
     16,
     0x0404040461626772ull,
     bytes({0x0F, 0xF0, 0x80, 0x08}),
     {255, 0, 0, 255},
     {0, 136, 136, 0}},
    {PixelFormat::RGBA5551,
     0x11,
     16,
     0x0105050561626772ull,
     bytes({0x01, 0xF8, 0x3E, 0x00}),
     {255, 0, 0, 255},
     {0, 0, 255, 0}},
    {PixelFormat::A8,
     0x1B,
     8,
     0x0000000800000061ull,
     bytes({0x80, 0xFF}),
     {255, 255, 255, 128},
     {255, 255, 255, 255}},
    {PixelFormat::L8,
     0x16,
     8,
     0x000000080000006Cull,
     bytes({0x40, 0xC0}),
     {64, 64, 64, 255},
     {192, 192, 192, 255}},
    {PixelFormat::LA88,
     0x17,
     16,
     0x000008080000616Cull,
     bytes({0x40, 0x80, 0xFF, 0x00}),
     {64, 64, 64, 128},
     {255, 255, 255, 0}},
};

// Sends every layout through four files: both PVR versions, each bare and wrapped in CCZ. The same
// two texels must come out of all of them, so a difference points at the container and not at the
// layout.
TEST_F(TextureTest, EveryUncompressedPvrLayoutDecodesBareAndInCcz) {
    for (const LayoutCase& layout : kLayouts) {
        SCOPED_TRACE(pixelFormatName(layout.format));
        const std::string v2 = pictures::pvr2(layout.version2Code, layout.bitsPerPixel, 2, 1, layout.texels);
        const std::string v3 = pictures::pvr3(layout.version3Code, 2, 1, layout.texels, 0, "meta");
        write("v2.pvr", v2);
        write("v3.pvr", v3);
        write("v2.pvr.ccz", pictures::ccz(v2));
        write("v3.pvr.ccz", pictures::ccz(v3));
        for (const char* name : {"v2.pvr", "v3.pvr", "v2.pvr.ccz", "v3.pvr.ccz"}) {
            SCOPED_TRACE(name);
            Texture* texture = TextureCache::shared().addImage(name);
            ASSERT_NE(texture, nullptr);
            EXPECT_EQ(texture->getPixelsWide(), 2);
            EXPECT_EQ(texture->getPixelsHigh(), 1);
            EXPECT_EQ(texture->getPixelFormat(), layout.format);
            EXPECT_EQ(texture->pixelAt(0, 0), layout.first);
            EXPECT_EQ(texture->pixelAt(1, 0), layout.second);
        }
        // The next layout writes the same four file names. As textures are cached by path,
        // addImage would otherwise hand back the texture of the layout before.
        TextureCache::shared().removeAllTextures();
    }
}

TEST_F(TextureTest, RowsStartAtTheTop) {
    // One texel wide and two high, with the first stored row all ones and the second all twos, so
    // a flipped picture would swap the two values read below. The data size is 1 * 2 * 4 = 8
    // bytes.
    write("rows.pvr", pictures::pvr3(0x0808080861626772ull, 1, 2, bytes({1, 1, 1, 1, 2, 2, 2, 2})));
    Texture* texture = TextureCache::shared().addImage("rows.pvr");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelAt(0, 0).r, 1);
    EXPECT_EQ(texture->pixelAt(0, 1).r, 2);
    EXPECT_EQ(texture->getDataSize(), 8u);
}

// A bad file: nothing is loaded, one log line names the file and the fault.
struct BrokenCase {
    const char* name;
    std::string content;
    const char* fault;
};

TEST_F(TextureTest, BrokenImagesAreOneLogLineNamingFileAndFault) {
    const std::string texels = bytes({1, 2, 3, 4, 5, 6, 7, 8});
    const std::string good = pictures::pvr3(0x0808080861626772ull, 2, 1, texels);
    std::string badLength = pictures::ccz(good);
    // Bytes 12 to 15 of a CCZ header hold the unpacked length, high byte first, so byte 15 is its
    // lowest. One more makes the header promise a byte the stream does not hold; one less, further
    // down, makes the stream hold a byte too many.
    badLength[15] = static_cast<char>(badLength[15] + 1);
    std::string shortLength = pictures::ccz(good);
    shortLength[15] = static_cast<char>(shortLength[15] - 1);
    std::string corrupt = pictures::ccz(good);
    // The CCZ header takes 16 bytes, so index 18 lies inside the compressed stream. The header
    // stays valid and the fault has to come from unpacking.
    corrupt[18] = static_cast<char>(~corrupt[18]);
    std::string shortHeader = pictures::pvr2(0x12, 32, 2, 1, texels);
    shortHeader[0] = 20; // the header length field, little-endian
    // Each case breaks one thing and names a part of the message that only this fault should give.
    // The byte counts follow from the picture: 2 x 1 texels of 32 bits need 8 bytes, so keeping 5
    // of them reads as 5 of 8, and cutting the last byte off the version 3 file as 7 of 8.
    const BrokenCase cases[] = {
        {"short2.pvr", pictures::pvr2(0x12, 32, 2, 1, texels.substr(0, 5)),
         "truncated PVR data (5 of 8 bytes)"},
        {"short3.pvr", good.substr(0, good.size() - 1), "truncated PVR data (7 of 8 bytes)"},
        {"header.pvr", good.substr(0, 20), "truncated PVR header"},
        {"length.pvr", shortHeader, "PVR header length 20 is shorter than the header"},
        {"pvrtc.pvr", pictures::pvr2(0x19, 4, 2, 1, texels), "unknown or compressed PVR pixel format 0x19"},
        {"float.pvr", pictures::pvr3(3, 2, 1, texels), "unknown or compressed PVR pixel format 0x3"},
        {"huge.pvr", pictures::pvr3(0x0808080861626772ull, 1u << 20, 1, texels), "out of range"},
        {"cut.pvr.ccz", pictures::ccz(good).substr(0, 30), "truncated CCZ data"},
        {"long.pvr.ccz", badLength, "fewer bytes than its header says"},
        {"short.pvr.ccz", shortLength, "more bytes than its header says"},
        {"corrupt.pvr.ccz", corrupt, "corrupt CCZ data"},
        {"bzip.pvr.ccz", pictures::ccz(good, 1), "unknown CCZ compression type 1"},
        {"head.pvr.ccz", "CCZ!\x00\x00", "truncated CCZ header"},
        {"locked.pvr.ccz", "CCZp" + pictures::ccz(good).substr(4), "unsupported CCZ variant"},
        {"text.png", "not an image at all", "not a PNG, JPEG or PVR image"},
        {"empty.png", "", "empty file"},
    };
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.name);
        write(broken.name, broken.content);
        LogCapture capture;
        EXPECT_EQ(TextureCache::shared().addImage(broken.name), nullptr);
        // Asserted, since the messages below index the first line, which has to exist by then.
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(broken.name)) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(broken.fault)) << capture.lines()[0];
    }
    // A failed load must not leave an entry behind, not even an empty one.
    EXPECT_EQ(TextureCache::shared().textureCount(), 0u);
}

std::string fileBytes(const std::string& path) { return FileUtils::readFile(path); }

// A real PNG whose header chunk then claims another size (its checksum made
// right again, so that only the size is wrong).
std::string pngClaiming(const std::string& path, std::uint32_t width, std::uint32_t height) {
    // The function returns a value, so it cannot use the ASSERT macros, which return nothing; a
    // failure here is noted and the function goes on.
    EXPECT_TRUE(pictures::writeFilledPng(path, 1, 1));
    std::string png = fileBytes(path);
    // PNG stores numbers high byte first. For 20000, which is 0x4E20, the shifts by 24, 16, 8 and
    // 0 write 00, 00, 4E, 20.
    auto put = [&](std::size_t at, std::uint32_t value) {
        for (int i = 0; i < 4; ++i)
            png[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
    };
    // The file starts with an 8-byte signature, then the header chunk's 4-byte length and 4-byte
    // type, which puts the width at 16 and the height at 20.
    put(16, width);
    put(20, height);
    // The checksum covers the chunk's type and its 13 data bytes, so 17 bytes from offset 12, and
    // is stored right behind them at 29. It has to be computed after both sizes are written, or
    // the file would be refused for its checksum instead.
    put(29, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(png.data() + 12), 17)));
    return png;
}

// A real JPEG whose frame header then claims another size.
std::string jpegClaiming(const std::string& path, std::uint16_t width, std::uint16_t height) {
    std::vector<std::uint8_t> grey(8 * 8 * 4, 128);
    // The surface borrows the pixels of grey and does not copy them, so the vector has to outlive
    // it. A row is 8 texels of 4 bytes, hence the pitch of 32.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(grey.data(), 8, 8, 32, 32, SDL_PIXELFORMAT_RGBA32);
    EXPECT_EQ(IMG_SaveJPG(surface, path.c_str(), 95), 0);
    SDL_FreeSurface(surface);
    std::string jpeg = fileBytes(path);
    // Finds the marker of the baseline frame header. Behind its 2 bytes come a 2-byte length and a
    // precision byte, so the height starts at offset 5 and the width at 7: the height comes first,
    // and both are stored high byte first.
    std::size_t frame = jpeg.find("\xff\xc0");
    EXPECT_NE(frame, std::string::npos);
    jpeg[frame + 5] = static_cast<char>(height >> 8);
    jpeg[frame + 6] = static_cast<char>(height);
    jpeg[frame + 7] = static_cast<char>(width >> 8);
    jpeg[frame + 8] = static_cast<char>(width);
    return jpeg;
}

// A header that claims more than the limit is refused before any pixel is
// decoded (or allocated), in every container; the limit itself decodes.
TEST_F(TextureTest, ImagesClaimingAHugeSizeAreRefusedBeforeDecoding) {
    const std::string texels = bytes({1, 2, 3, 4});
    const std::string hugePng = pngClaiming(file("scratch.png"), 20000, 20000);
    const std::string hugePvr = pictures::pvr3(0x0808080861626772ull, 1, 8193, texels);
    // The sizes sit around the limit and far beyond it: 8193 is the first width or height refused,
    // and 60000 x 60000 texels exceed what a signed 32-bit count can hold. The CCZ cases show that
    // the inner picture is checked too. Every call of pngClaiming writes scratch.png anew, which
    // is fine because it returns the bytes. The cut file ends after the width, before the height.
    const BrokenCase cases[] = {
        {"huge.png", hugePng, "declared size 20000x20000 is out of range"},
        {"endless.png", pngClaiming(file("scratch.png"), 60000, 60000), "declared size 60000x60000"},
        {"wide.png", pngClaiming(file("scratch.png"), 8193, 1), "declared size 8193x1"},
        {"flat.png", pngClaiming(file("scratch.png"), 16, 0), "declared size 16x0"},
        {"huge.jpg", jpegClaiming(file("scratch.jpg"), 20000, 20000), "declared size 20000x20000"},
        {"tall.jpg", jpegClaiming(file("scratch.jpg"), 8, 9000), "declared size 8x9000"},
        {"wide2.pvr", pictures::pvr2(0x12, 32, 8193, 1, texels), "declared size 8193x1"},
        {"tall3.pvr", hugePvr, "declared size 1x8193"},
        {"huge.png.ccz", pictures::ccz(hugePng), "declared size 20000x20000"},
        {"tall.pvr.ccz", pictures::ccz(hugePvr), "declared size 1x8193"},
        {"cut.png", hugePng.substr(0, 20), "truncated PNG header"},
        {"frameless.jpg", bytes({0xFF, 0xD8, 0xFF, 0xE0, 0x00, 0x04, 'a', 'b', 0xFF, 0xD9}),
         "no JPEG frame header"},
    };
    for (const BrokenCase& broken : cases) {
        SCOPED_TRACE(broken.name);
        write(broken.name, broken.content);
        LogCapture capture;
        EXPECT_EQ(TextureCache::shared().addImage(broken.name), nullptr);
        ASSERT_EQ(capture.lines().size(), 1u);
        EXPECT_TRUE(capture.contains(broken.name)) << capture.lines()[0];
        EXPECT_TRUE(capture.contains(broken.fault)) << capture.lines()[0];
    }
    EXPECT_EQ(TextureCache::shared().textureCount(), 0u);

    // The other side of the limit: 8192 is still accepted, so tightening the check by one would
    // fail here.
    ASSERT_TRUE(pictures::writeFilledPng(file("widest.png"), 8192, 1));
    Texture* widest = TextureCache::shared().addImage("widest.png");
    ASSERT_NE(widest, nullptr);
    EXPECT_EQ(widest->getPixelsWide(), 8192);
}

TEST_F(TextureTest, MissingImageIsLoggedAndNull) {
    LogCapture capture;
    EXPECT_EQ(TextureCache::shared().addImage("nowhere.png"), nullptr);
    EXPECT_TRUE(capture.contains("nowhere.png"));
}

TEST_F(TextureTest, PngDecodesIntoStraightRgbaWithSizeInPoints) {
    // A half-transparent green at (1, 0) shows whether alpha was multiplied in, since the green
    // would then read 128 instead of 255. The last texel, at (3, 1), starts at byte (1 * 4 + 3) *
    // 4 = 28 and catches a wrong row length.
    ASSERT_TRUE(pictures::writePng(file("two.png"), 4, 2,
                                   {255, 0, 0, 255, 0, 255, 0, 128, 0,  0,  255, 0,  9,  9,  9,  9,
                                    1,   2, 3, 4,   5, 6,   7, 8,   10, 20, 30,  40, 50, 60, 70, 80}));
    TextureCache::shared().setContentScaleFactor(2);
    Texture* texture = TextureCache::shared().addImage("two.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 4);
    EXPECT_EQ(texture->getPixelsHigh(), 2);
    EXPECT_EQ(texture->getContentSize(), Size(2, 1));
    EXPECT_EQ(texture->pixelAt(1, 0), (Color4B{0, 255, 0, 128}));
    EXPECT_EQ(texture->pixelAt(3, 1), (Color4B{50, 60, 70, 80}));
    EXPECT_FALSE(texture->hasPremultipliedAlpha());
    EXPECT_EQ(texture->getPixelFormat(), PixelFormat::RGBA8888);
}

TEST_F(TextureTest, JpegDecodes) {
    std::vector<std::uint8_t> grey(8 * 8 * 4, 128);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(grey.data(), 8, 8, 32, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    ASSERT_EQ(IMG_SaveJPG(surface, file("grey.jpg").c_str(), 95), 0);
    SDL_FreeSurface(surface);
    Texture* texture = TextureCache::shared().addImage("grey.jpg");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 8);
    // JPEG is lossy, so the grey may be off by a few steps; it has no alpha channel, so alpha must
    // be exactly 255.
    EXPECT_NEAR(texture->pixelAt(3, 3).g, 128, 3);
    EXPECT_EQ(texture->pixelAt(3, 3).a, 255);
}

TEST_F(TextureTest, TexturesAreCachedByPathAndRemovedByName) {
    ASSERT_TRUE(pictures::writeFilledPng(file("one.png"), 2, 2));
    TextureCache& cache = TextureCache::shared();
    Texture* first = cache.addImage("one.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(cache.addImage(file("one.png")), first); // the same file by its full path
    EXPECT_EQ(cache.textureForKey("one.png"), first);
    // Read while the texture is surely alive. The later check compares ids and not pointers,
    // because a new texture may be placed at the address of the old one.
    const std::uint64_t firstId = first->getId();
    cache.removeTextureForKey("one.png");
    EXPECT_EQ(cache.textureForKey("one.png"), nullptr);
    drain();
    Texture* again = cache.addImage("one.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->getId(), firstId);
    cache.removeTexture(again);
    EXPECT_EQ(cache.textureCount(), 0u);
}

// Letting go of unused textures keeps those something else holds; one let
// go is loaded afresh when asked for again.
TEST_F(TextureTest, UnusedTexturesAreLetGoAndThoseHeldStay) {
    ASSERT_TRUE(pictures::writeFilledPng(file("held.png"), 2, 2));
    ASSERT_TRUE(pictures::writeFilledPng(file("unused.png"), 2, 2));
    TextureCache& cache = TextureCache::shared();
    // The Ptr is the hold that must save this texture. The other one is kept only as a plain
    // pointer, which must not be used once the cache has let it go; that is why its id is copied
    // first.
    Ptr<Texture> held = cache.addImage("held.png");
    ASSERT_NE(held, nullptr);
    Texture* unused = cache.addImage("unused.png");
    ASSERT_NE(unused, nullptr);
    const std::uint64_t unusedId = unused->getId();
    drain();
    cache.removeUnusedTextures();
    EXPECT_EQ(cache.textureForKey("held.png"), held.get());
    EXPECT_EQ(cache.textureForKey("unused.png"), nullptr);
    EXPECT_EQ(cache.textureCount(), 1u);
    Texture* again = cache.addImage("unused.png");
    ASSERT_NE(again, nullptr);
    EXPECT_NE(again->getId(), unusedId);
    EXPECT_EQ(again->getPixelsWide(), 2);
}

// The setting must reach b.png and leave a.png, loaded before it, as it was. For RGBA4444 each
// channel keeps its upper four bits, repeated in the lower four: 0x7F becomes 0x77 and 0xC0
// becomes 0xCC.
TEST_F(TextureTest, DefaultPixelFormatQuantisesLaterImagesOnly) {
    ASSERT_TRUE(pictures::writeFilledPng(file("a.png"), 1, 1, 0x7F3FC080));
    ASSERT_TRUE(pictures::writeFilledPng(file("b.png"), 1, 1, 0x7F3FC080));
    TextureCache& cache = TextureCache::shared();
    Texture* before = cache.addImage("a.png");
    cache.setDefaultPixelFormat(PixelFormat::RGBA4444);
    Texture* after = cache.addImage("b.png");
    ASSERT_TRUE(before && after);
    EXPECT_EQ(before->pixelAt(0, 0), (Color4B{0x7F, 0x3F, 0xC0, 0x80}));
    EXPECT_EQ(after->pixelAt(0, 0), (Color4B{0x77, 0x33, 0xCC, 0x88}));
    EXPECT_EQ(after->getPixelFormat(), PixelFormat::RGBA4444);

    // Each default format keeps what it can hold.
    const std::pair<PixelFormat, Color4B> quantised[] = {
        {PixelFormat::RGB888, {0x7F, 0x3F, 0xC0, 0xFF}},   {PixelFormat::RGB565, {0x7B, 0x3C, 0xC6, 0xFF}},
        {PixelFormat::RGBA5551, {0x7B, 0x39, 0xC6, 0xFF}}, {PixelFormat::A8, {0xFF, 0xFF, 0xFF, 0x80}},
        {PixelFormat::L8, {0x61, 0x61, 0x61, 0xFF}},       {PixelFormat::LA88, {0x61, 0x61, 0x61, 0x80}},
    };
    for (const auto& [format, expected] : quantised) {
        SCOPED_TRACE(pixelFormatName(format));
        // b.png is loaded again in every round, and without this the cache would return the
        // texture quantised for an earlier format.
        cache.removeAllTextures();
        cache.setDefaultPixelFormat(format);
        Texture* texture = cache.addImage("b.png");
        ASSERT_NE(texture, nullptr);
        EXPECT_EQ(texture->pixelAt(0, 0), expected);
    }
}

// A picture decoded ahead is taken by the load that asks for it with the same settings, and decoded
// afresh by one that asks with others; a missing one is left for the load to report.
TEST_F(TextureTest, PicturesDecodedAheadKeepTheSettingsOfTheirLoad) {
    ASSERT_TRUE(pictures::writeFilledPng(file("same.png"), 2, 2, 0x7F3FC080));
    ASSERT_TRUE(pictures::writeFilledPng(file("changed.png"), 2, 2, 0x7F3FC080));
    TextureCache& cache = TextureCache::shared();
    LogCapture capture;
    cache.setDefaultPixelFormat(PixelFormat::RGBA4444);
    // The names are decoded under the settings in force now. The missing one must stay silent
    // until something really loads it.
    cache.decodeAhead({"same.png", "changed.png", "missing.png"});
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(cache.textureCount(), 0u); // nothing kept before it is asked for
    Texture* same = cache.addImage("same.png");
    // Changed between decoding ahead and loading, so the RGBA4444 pixels prepared for changed.png
    // no longer fit. Using them would give 0x77 where 0x7F is expected.
    cache.setDefaultPixelFormat(PixelFormat::RGBA8888);
    cache.addImages({"changed.png"});
    Texture* changed = cache.textureForKey("changed.png");
    ASSERT_TRUE(same && changed);
    EXPECT_EQ(same->getPixelFormat(), PixelFormat::RGBA4444);
    EXPECT_EQ(same->pixelAt(1, 1), (Color4B{0x77, 0x33, 0xCC, 0x88}));
    EXPECT_EQ(changed->getPixelFormat(), PixelFormat::RGBA8888);
    EXPECT_EQ(changed->pixelAt(1, 1), (Color4B{0x7F, 0x3F, 0xC0, 0x80}));
    EXPECT_EQ(cache.addImage("missing.png"), nullptr);
    // Compares the whole log of the test, so it also proves that the loads before it wrote nothing
    // and that the missing picture is reported once.
    EXPECT_EQ(capture.lines(), std::vector<std::string>{"TextureCache: image missing.png not found"});
}

TEST_F(TextureTest, PvrPremultipliedAlphaSwitchAppliesToLaterLoads) {
    const std::string premultiplied = bytes({64, 32, 0, 128});
    write("plain.pvr", pictures::pvr2(0x12, 32, 1, 1, premultiplied));
    write("switched.pvr", pictures::pvr2(0x12, 32, 1, 1, premultiplied));
    write("flagged.pvr", pictures::pvr3(0x0808080861626772ull, 1, 1, premultiplied, 0x02));
    TextureCache& cache = TextureCache::shared();
    // Both are loaded before the switch is set: plain must stay untouched, while the flag inside
    // the version 3 file has to work without the switch.
    Texture* plain = cache.addImage("plain.pvr");
    Texture* flagged = cache.addImage("flagged.pvr");
    cache.setPvrImagesHavePremultipliedAlpha(true);
    Texture* switched = cache.addImage("switched.pvr");
    ASSERT_TRUE(plain && flagged && switched);
    EXPECT_EQ(plain->pixelAt(0, 0), (Color4B{64, 32, 0, 128}));
    EXPECT_FALSE(plain->hasPremultipliedAlpha());
    for (Texture* undone : {flagged, switched}) {
        // Undoing the multiplication divides by alpha: 64 * 255 / 128 is 127.5, rounded to 128,
        // and 32 gives 63.75, rounded to 64. The texture still reports that its data came
        // premultiplied.
        EXPECT_EQ(undone->pixelAt(0, 0), (Color4B{128, 64, 0, 128}));
        EXPECT_TRUE(undone->hasPremultipliedAlpha());
    }
}

TEST_F(TextureTest, PvrKeepsItsOwnLayoutWhateverTheDefault) {
    TextureCache::shared().setDefaultPixelFormat(PixelFormat::RGBA4444);
    // Under the RGBA4444 default these bytes would come out as 0x11, 0x33, 0x55, 0x77 if PVR
    // pictures were quantised like the others.
    write("exact.pvr", pictures::pvr2(0x12, 32, 1, 1, bytes({0x12, 0x34, 0x56, 0x78})));
    Texture* texture = TextureCache::shared().addImage("exact.pvr");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->pixelAt(0, 0), (Color4B{0x12, 0x34, 0x56, 0x78}));
}

} // namespace
