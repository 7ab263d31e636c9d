// Quantising a whole picture to a texel layout keeps, for every texel, what
// that layout stores: the same as packing the texel and unpacking it again.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/assets/PixelFormat.h"

namespace {

using engine::PixelFormat;

TEST(PixelFormatTest, QuantisingKeepsWhatEachLayoutStoresForEveryChannelValue) {
    // Every value in every channel, the channels apart so that one read for another shows.
    std::vector<std::uint8_t> source;
    for (unsigned v = 0; v < 256; ++v)
        for (std::uint8_t channel :
             {std::uint8_t(v), std::uint8_t(255 - v), std::uint8_t(v * 7), std::uint8_t(v * 13 + 5)})
            source.push_back(channel);
    for (PixelFormat format :
         {PixelFormat::RGBA8888, PixelFormat::RGB888, PixelFormat::RGB565, PixelFormat::RGBA4444,
          PixelFormat::RGBA5551, PixelFormat::A8, PixelFormat::L8, PixelFormat::LA88}) {
        SCOPED_TRACE(engine::pixelFormatName(format));
        std::vector<std::uint8_t> quantised = source;
        engine::quantisePixels(format, quantised.data(), quantised.size() / 4);
        for (std::size_t i = 0; i < source.size(); i += 4) {
            std::uint8_t packed[4], expected[4];
            engine::packPixel(format, &source[i], packed);
            engine::unpackPixel(format, packed, expected);
            ASSERT_EQ(std::vector<std::uint8_t>(expected, expected + 4),
                      std::vector<std::uint8_t>(quantised.begin() + long(i), quantised.begin() + long(i) + 4))
                << "texel " << i / 4;
        }
    }
}

} // namespace
