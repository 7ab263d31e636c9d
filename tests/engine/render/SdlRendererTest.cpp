#include <gtest/gtest.h>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/core/Ptr.h"
#include "engine/render/OffscreenSurface.h"
#include "engine/render/SdlRenderer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// A w x h texture of one colour.
Texture* solidTexture(int w, int h, Color4B color) {
    Image image;
    image.width = w;
    image.height = h;
    for (int i = 0; i < w * h; ++i)
        image.rgba.insert(image.rgba.end(), {color.r, color.g, color.b, color.a});
    return Texture::create(std::move(image), 1.0f);
}

void addRect(RenderQueue& queue, const Texture* texture, Rect rect, Color4B color) {
    Vertex corners[4] = {
        {{rect.getMinX(), rect.getMinY()}, {0, 1}, color},
        {{rect.getMaxX(), rect.getMinY()}, {1, 1}, color},
        {{rect.getMinX(), rect.getMaxY()}, {0, 0}, color},
        {{rect.getMaxX(), rect.getMaxY()}, {1, 0}, color},
    };
    queue.addQuad(texture, corners);
}

class SdlRendererTest : public EngineTest {
  protected:
    // 200x100 pixels showing a 100x50 design: two pixels a point.
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(200, 100);
    Viewport viewport = Viewport::fixedHeight({200, 100}, {100, 50});
};

TEST_F(SdlRendererTest, DrawsQuadsWhereTheDesignPutsThemTintedByVertexColour) {
    ASSERT_TRUE(surface);
    Ptr<Texture> white = solidTexture(4, 4, {255, 255, 255, 255});
    RenderQueue queue;
    addRect(queue, nullptr, Rect(0, 0, 50, 25), {0, 0, 255, 255}); // bottom-left quarter, flat blue
    addRect(queue, white, Rect(50, 25, 50, 25), {255, 0, 0, 255}); // top-right quarter, tinted red
    addRect(queue, white, Rect(0, 25, 50, 25), {0, 255, 0, 128});  // top-left, half-faded green
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, {10, 10, 10, 255});
    EXPECT_EQ(surface->pixelAt(20, 80), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(surface->pixelAt(180, 20), (Color4B{255, 0, 0, 255}));
    Color4B blended = surface->pixelAt(20, 20);
    EXPECT_NEAR(blended.g, 10 + (255 - 10) * 128 / 255, 2);
    EXPECT_NEAR(blended.r, 10 * 127 / 255, 2);
    EXPECT_EQ(surface->pixelAt(180, 80), (Color4B{10, 10, 10, 255})); // the clear colour
}

// Atlas frames stored a quarter turn give quads whose texture runs along
// the other axis; the software renderer's blit shortcut would mirror them.
TEST_F(SdlRendererTest, QuadsWithATurnedTextureAreTurnedNotMirrored) {
    ASSERT_TRUE(surface);
    Image image; // 16x16: red, green over blue, white quadrants
    image.width = image.height = 16;
    const Color4B quadrants[] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}};
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            Color4B c = quadrants[(y >= 8) * 2 + (x >= 8)];
            image.rgba.insert(image.rgba.end(), {c.r, c.g, c.b, c.a});
        }
    Ptr<Texture> texture = Texture::create(std::move(image), 1.0f);
    Color4B white{255, 255, 255, 255};
    // The picture's left edge runs along the texture's top, as a clockwise-stored frame.
    Vertex corners[4] = {{{0, 0}, {0, 0}, white},
                         {{50, 0}, {0, 1}, white},
                         {{0, 50}, {1, 0}, white},
                         {{50, 50}, {1, 1}, white}};
    RenderQueue queue;
    queue.addQuad(texture, corners);
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    EXPECT_EQ(surface->pixelAt(5, 5), quadrants[1]);   // top-left shows the texture's top-right
    EXPECT_EQ(surface->pixelAt(95, 5), quadrants[3]);  // top-right: its bottom-right
    EXPECT_EQ(surface->pixelAt(5, 95), quadrants[0]);  // bottom-left: its top-left
    EXPECT_EQ(surface->pixelAt(95, 95), quadrants[2]); // bottom-right: its bottom-left
}

TEST_F(SdlRendererTest, OneDrawCallPerRunOfOneTexture) {
    ASSERT_TRUE(surface);
    Ptr<Texture> a = solidTexture(2, 2, {255, 0, 0, 255});
    Ptr<Texture> b = solidTexture(2, 2, {0, 255, 0, 255});
    RenderQueue queue;
    const Texture* order[] = {a, a, a, b, b, a, nullptr, nullptr};
    for (const Texture* t : order)
        addRect(queue, t, Rect(0, 0, 10, 10), {255, 255, 255, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    EXPECT_EQ(renderer.lastDrawCalls(), 4u);
    EXPECT_EQ(renderer.uploadedTextureCount(), 2u);
}

TEST_F(SdlRendererTest, ClipsKeepDrawingInsideTheirRectangle) {
    ASSERT_TRUE(surface);
    RenderQueue queue;
    queue.pushClip(Rect(25, 0, 50, 50)); // the middle half of the width
    addRect(queue, nullptr, Rect(0, 0, 100, 50), {255, 255, 255, 255});
    queue.pushClip(Rect(200, 0, 10, 10)); // nested and outside: nothing
    addRect(queue, nullptr, Rect(0, 0, 100, 50), {255, 0, 0, 255});
    queue.popClip();
    queue.popClip();
    addRect(queue, nullptr, Rect(0, 0, 10, 10), {0, 255, 0, 255}); // no clip again
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    EXPECT_EQ(surface->pixelAt(40, 10), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(surface->pixelAt(60, 10), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(surface->pixelAt(160, 10), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(surface->pixelAt(5, 95), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(renderer.lastDrawCalls(), 2u);
}

TEST_F(SdlRendererTest, UploadsUnusedForLongAreLetGo) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = solidTexture(2, 2, {255, 0, 0, 255});
    RenderQueue withTexture, empty;
    addRect(withTexture, texture, Rect(0, 0, 10, 10), {255, 255, 255, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(withTexture, viewport);
    for (unsigned i = 0; i < SdlRenderer::kFramesBeforeUnused; ++i)
        renderer.drawFrame(empty, viewport);
    EXPECT_EQ(renderer.uploadedTextureCount(), 1u);
    renderer.drawFrame(empty, viewport);
    EXPECT_EQ(renderer.uploadedTextureCount(), 0u);
    renderer.drawFrame(withTexture, viewport); // drawn again: uploaded again
    EXPECT_EQ(surface->pixelAt(5, 95), (Color4B{255, 0, 0, 255}));
}

TEST_F(SdlRendererTest, ScreenshotIsAReadablePng) {
    ASSERT_TRUE(surface);
    RenderQueue queue;
    addRect(queue, nullptr, Rect(0, 0, 100, 50), {1, 2, 3, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    std::string path = ::testing::TempDir() + "shot.png";
    ASSERT_TRUE(surface->savePng(path));
    Image decoded;
    std::string error;
    ASSERT_TRUE(decodeImage(FileUtils::readFile(path), decoded, error)) << error;
    EXPECT_EQ(decoded.width, 200);
    EXPECT_EQ(decoded.rgba[0], 1);
    EXPECT_FALSE(surface->savePng("/nonexistent-folder/x.png"));
}

} // namespace
