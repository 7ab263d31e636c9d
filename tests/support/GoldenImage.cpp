/*
 * Compares pictures drawn by tests with stored ones and shrinks large ones first. Both entry
 * points decode PNG files to RGBA bytes, four to a pixel in row order, and report trouble as gtest
 * failures without throwing for a picture that cannot be decoded. The comparison goes from cheap
 * to costly: the golden must exist, both files must decode, the sizes must agree, and then the
 * pixels are counted.
 */
#include "support/GoldenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Image.h"
#include "fixtures/pictures/PictureWriter.h"

namespace {

constexpr int kChannelTolerance = 24;
// Of a 100 x 100 picture's 10000 pixels, 50 may differ and the 51st fails the test.
constexpr double kDifferingFraction = 0.005;

bool writeMissingGolden(const std::string& drawn, const std::string& golden) {
    const char* update = std::getenv("WUMPO_UPDATE_GOLDENS");
    // Any value but exactly "1" counts as not asked for.
    if (!update || std::string(update) != "1") return false;
    std::filesystem::create_directories(std::filesystem::path(golden).parent_path());
    // copy_file throws if the target exists, so this relies on the caller having found no golden
    // there.
    std::filesystem::copy_file(drawn, golden);
    std::cout << "wrote golden " << golden << "\n";
    return true;
}

} // namespace

void expectMatchesGolden(const std::string& drawnPng, const std::string& goldenPng) {
    if (!std::filesystem::exists(goldenPng)) {
        if (!writeMissingGolden(drawnPng, goldenPng))
            ADD_FAILURE() << "no golden " << goldenPng
                          << " (WUMPO_UPDATE_GOLDENS=1 writes it); this run drew " << drawnPng;
        return;
    }
    engine::Image expected, drawn;
    std::string error;
    if (!engine::decodeImage(engine::FileUtils::readFile(goldenPng), expected, error) ||
        !engine::decodeImage(engine::FileUtils::readFile(drawnPng), drawn, error)) {
        ADD_FAILURE() << error;
        return;
    }
    // The loop below indexes the drawn bytes by the golden's size, so unequal sizes must stop here
    // or it could read past the end.
    if (drawn.width != expected.width || drawn.height != expected.height) {
        ADD_FAILURE() << drawnPng << " is " << drawn.width << "x" << drawn.height << ", " << goldenPng << " "
                      << expected.width << "x" << expected.height;
        return;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.rgba.size(); i += 4)
        for (std::size_t c = 0; c < 4; ++c)
            if (std::abs(int(expected.rgba[i + c]) - int(drawn.rgba[i + c])) > kChannelTolerance) {
                ++differing;
                // One channel out of tolerance is enough; leaving the loop keeps a pixel from
                // being counted up to four times.
                break;
            }
    EXPECT_LE(double(differing), kDifferingFraction * double(expected.pixelCount()))
        << differing << " pixels differ from " << goldenPng << "; this run drew " << drawnPng;
}

bool writeShrunkPng(const std::string& drawnPng, const std::string& shrunkPng, int factor) {
    engine::Image drawn;
    std::string error;
    if (!engine::decodeImage(engine::FileUtils::readFile(drawnPng), drawn, error)) {
        ADD_FAILURE() << drawnPng << ": " << error;
        return false;
    }
    // Whole division drops the partial squares: 965 pixels shrunk by 4 give 241, and the last
    // column is left out. The factor must be at least 1.
    const int width = drawn.width / factor, height = drawn.height / factor;
    std::vector<std::uint8_t> shrunk(std::size_t(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum +=
                            drawn
                                .rgba[(std::size_t(y * factor + dy) * drawn.width + x * factor + dx) * 4 + c];
                // The mean is rounded down: channel values 1, 2, 2 and 2 add up to 7, and 7 / 4 is
                // stored as 1.
                shrunk[(std::size_t(y) * width + x) * 4 + c] = std::uint8_t(sum / (factor * factor));
            }
    if (!pictures::writePng(shrunkPng, width, height, std::move(shrunk))) {
        ADD_FAILURE() << "cannot write " << shrunkPng;
        return false;
    }
    return true;
}
