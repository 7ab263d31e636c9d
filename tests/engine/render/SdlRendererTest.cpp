#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "engine/assets/FileUtils.h"
#include "engine/assets/Texture.h"
#include "engine/core/AutoreleasePool.h"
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
    // The pixels are moved into the texture, and each caller holds the result in a Ptr.
    return Texture::create(std::move(image), 1.0f);
}

// `part`: of the texture, in texture coordinates (v down).
void addRect(RenderQueue& queue, const Texture* texture, Rect rect, Color4B color,
             Rect part = Rect(0, 0, 1, 1)) {
    Vertex corners[4] = {
        {{rect.getMinX(), rect.getMinY()}, {part.getMinX(), part.getMaxY()}, color},
        {{rect.getMaxX(), rect.getMinY()}, {part.getMaxX(), part.getMaxY()}, color},
        {{rect.getMinX(), rect.getMaxY()}, {part.getMinX(), part.getMinY()}, color},
        {{rect.getMaxX(), rect.getMaxY()}, {part.getMaxX(), part.getMinY()}, color},
    };
    queue.addQuad(texture, corners);
}

// Every pixel of the surface, top row first.
std::vector<Color4B> pixelsOf(const OffscreenSurface& surface, int width, int height) {
    std::vector<Color4B> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(surface.pixelAt(x, y));
    return pixels;
}

// How many pixels differ by more than `levels` in some channel (all of them
// when the pictures' sizes differ); in their colour only, if not `alphaToo`.
int pixelsApart(const std::vector<Color4B>& a, const std::vector<Color4B>& b, int levels,
                bool alphaToo = true) {
    if (a.size() != b.size()) return int(std::max(a.size(), b.size()));
    int apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        int worst = std::max({std::abs(a[i].r - b[i].r), std::abs(a[i].g - b[i].g), std::abs(a[i].b - b[i].b),
                              alphaToo ? std::abs(a[i].a - b[i].a) : 0});
        if (worst > levels) ++apart;
    }
    return apart;
}

// Eight rows of two texels: clear, then half-clear green, then opaque blue.
Texture* clearGreenBlueRows() {
    Image image;
    image.width = 2;
    image.height = 8;
    for (int row = 0; row < 8; ++row)
        for (int column = 0; column < 2; ++column)
            image.rgba.insert(image.rgba.end(), row < 3 ? std::initializer_list<std::uint8_t>{0, 0, 0, 0}
                                                : row < 5
                                                    ? std::initializer_list<std::uint8_t>{0, 255, 0, 128}
                                                    : std::initializer_list<std::uint8_t>{0, 0, 255, 255});
    return Texture::create(std::move(image), 1.0f);
}

// 16x16 texels, every one different, some clear, some half clear, some
// opaque (or all opaque).
Texture* variedTexture(bool opaque = false) {
    Image image;
    image.width = image.height = 16;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            image.rgba.insert(image.rgba.end(),
                              {std::uint8_t(x * 16), std::uint8_t(y * 16), std::uint8_t(255 - x * 8),
                               std::uint8_t(opaque ? 255 : std::min(255, (x + y) * 9))});
    return Texture::create(std::move(image), 1.0f);
}

// A quad as SDL itself is asked to draw it: from which texture (none: flat colour), where
// (design), which part of the texture (texture coordinates, v down), its
// tint and the clip (pixels).
struct SdlQuad {
    const Texture* texture;
    Rect place, part;
    Color4B tint;
    std::optional<SDL_Rect> clip;
};

// The quads drawn by SDL's own geometry path onto the cleared surface.
std::vector<Color4B> drawnBySdl(const OffscreenSurface& surface, const std::vector<SdlQuad>& quads,
                                const Viewport& viewport, Color4B clear) {
    SDL_Renderer* sdl = surface.renderer();
    SDL_RenderSetClipRect(sdl, nullptr);
    SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl);
    const int corners[] = {0, 1, 2, 2, 1, 3};
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    for (const SdlQuad& q : quads) {
        SDL_Texture* uploaded = nullptr;
        if (q.texture) {
            int wide = q.texture->getPixelsWide(), high = q.texture->getPixelsHigh();
            uploaded = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, wide, high);
            if (!uploaded) return {};
            SDL_UpdateTexture(uploaded, nullptr, q.texture->getData(), wide * 4);
            SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
        }
        const Point at[4] = {{q.place.getMinX(), q.place.getMinY()},
                             {q.place.getMaxX(), q.place.getMinY()},
                             {q.place.getMinX(), q.place.getMaxY()},
                             {q.place.getMaxX(), q.place.getMaxY()}};
        const SDL_FPoint uv[4] = {{q.part.getMinX(), q.part.getMaxY()},
                                  {q.part.getMaxX(), q.part.getMaxY()},
                                  {q.part.getMinX(), q.part.getMinY()},
                                  {q.part.getMaxX(), q.part.getMinY()}};
        SDL_Vertex quad[4];
        for (int k = 0; k < 4; ++k) {
            Point pixel = viewport.designToPixel(at[k]);
            quad[k] = {{pixel.x, pixel.y}, {q.tint.r, q.tint.g, q.tint.b, q.tint.a}, uv[k]};
        }
        SDL_RenderSetClipRect(sdl, q.clip ? &*q.clip : nullptr);
        SDL_RenderGeometry(sdl, uploaded, quad, 4, corners, 6);
        SDL_RenderFlush(sdl);
        if (uploaded) SDL_DestroyTexture(uploaded);
    }
    SDL_RenderSetClipRect(sdl, nullptr);
    return pixelsOf(surface, surface.width(), surface.height());
}

class SdlRendererTest : public EngineTest {
  protected:
    // 200x100 pixels showing a 100x50 design: two pixels a point.
    std::unique_ptr<OffscreenSurface> surface = OffscreenSurface::create(200, 100);
    Viewport viewport = Viewport::fixedHeight({200, 100}, {100, 50});
};

TEST_F(SdlRendererTest, DrawsQuadsWhereTheDesignPutsThemTintedByVertexColour) {
    // The surface may fail to be created, and the lines below use it unchecked, so each test stops
    // here in that case.
    ASSERT_TRUE(surface);
    Ptr<Texture> white = solidTexture(4, 4, {255, 255, 255, 255});
    RenderQueue queue;
    addRect(queue, nullptr, Rect(0, 0, 50, 25), {0, 0, 255, 255}); // bottom-left quarter, flat blue
    addRect(queue, white, Rect(50, 25, 50, 25), {255, 0, 0, 255}); // top-right quarter, tinted red
    addRect(queue, white, Rect(0, 25, 50, 25), {0, 255, 0, 128});  // top-left, half-faded green
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, {10, 10, 10, 255});
    // Pixel (20, 80) is design point (10, 10), inside the blue quarter.
    EXPECT_EQ(surface->pixelAt(20, 80), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(surface->pixelAt(180, 20), (Color4B{255, 0, 0, 255}));
    Color4B blended = surface->pixelAt(20, 20);
    // The green is 10 + 245 * 128 / 255, about 133; red keeps 127/255 of the background's 10,
    // about 5. The tolerance covers rounding in the blend.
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
            // Picks the quadrant from the two halves: x = 12, y = 3 gives 0 * 2 + 1 = 1, green.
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
    // The quad covers 50x50 points, the left 100x100 pixels of the target, so the four pixels read
    // below lie just inside its corners.
    queue.addQuad(texture, corners);
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    // The quad's top left corner has texture coordinate (1, 0), the green quadrant. Together the
    // four corners show the picture turned a quarter anticlockwise, which a mirrored copy couldn't
    // match.
    EXPECT_EQ(surface->pixelAt(5, 5), quadrants[1]);   // top-left shows the texture's top-right
    EXPECT_EQ(surface->pixelAt(95, 5), quadrants[3]);  // top-right: its bottom-right
    EXPECT_EQ(surface->pixelAt(5, 95), quadrants[0]);  // bottom-left: its top-left
    EXPECT_EQ(surface->pixelAt(95, 95), quadrants[2]); // bottom-right: its bottom-left
}

TEST_F(SdlRendererTest, OneDrawCallPerRunOfOneTexture) {
    ASSERT_TRUE(surface);
    // At their texels' size: a quad drawn scaled may be drawn on its own.
    Ptr<Texture> a = solidTexture(20, 20, {255, 0, 0, 255});
    Ptr<Texture> b = solidTexture(20, 20, {0, 255, 0, 255});
    RenderQueue queue;
    const Texture* order[] = {a, a, a, b, b, a, nullptr, nullptr};
    for (const Texture* t : order)
        addRect(queue, t, Rect(0, 0, 10, 10), {255, 255, 255, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    EXPECT_EQ(renderer.lastDrawCalls(), 4u);
    EXPECT_EQ(renderer.uploadedTextureCount(), 2u);
}

// A tinted quad is drawn from a copy of its texture tinted beforehand: it
// looks as SDL modulating the texture while drawing it makes it look (within
// two levels a channel: the two blends round differently), each tint one
// picture, let go once no longer drawn.
TEST_F(SdlRendererTest, TintedQuadsLookAsModulatedAndTheirTintsAreLetGo) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = variedTexture();
    const Color4B tints[] = {
        {200, 100, 50, 255}, {255, 255, 255, 128}, {17, 250, 3, 77}, {200, 100, 50, 255}};
    // Scaled up, at its texels' size, scaled by a fraction at a fraction of a pixel, and again.
    const Rect places[] = {Rect(2, 2, 12, 12), Rect(26, 2, 8, 8), Rect(50.3f, 4.6f, 13.3f, 17.7f),
                           Rect(70, 20, 15, 15)};
    RenderQueue queue, first, empty;
    for (int i = 0; i < 4; ++i)
        addRect(queue, texture, places[i], tints[i]);
    addRect(first, texture, places[0], tints[0]);
    const Color4B clear{30, 90, 150, 255};
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, clear);
    EXPECT_EQ(renderer.tintedPictureCount(), 3u);
    EXPECT_EQ(renderer.lastDrawCalls(), 4u); // a run for each tint in turn
    std::vector<Color4B> drawn = pixelsOf(*surface, 200, 100);

    std::vector<SdlQuad> quads;
    for (int i = 0; i < 4; ++i)
        quads.push_back({texture, places[i], Rect(0, 0, 1, 1), tints[i], std::nullopt});
    std::vector<Color4B> expected = drawnBySdl(*surface, quads, viewport, clear);
    EXPECT_EQ(pixelsApart(drawn, expected, 2), 0);

    renderer.drawFrame(first, viewport);
    EXPECT_EQ(renderer.tintedPictureCount(), 3u); // asked for last frame: kept one more
    renderer.drawFrame(first, viewport);
    EXPECT_EQ(renderer.tintedPictureCount(), 1u);
    renderer.drawFrame(empty, viewport);
    renderer.drawFrame(empty, viewport);
    EXPECT_EQ(renderer.tintedPictureCount(), 0u);
}

TEST_F(SdlRendererTest, ClipsKeepDrawingInsideTheirRectangle) {
    ASSERT_TRUE(surface);
    RenderQueue queue;
    // In pixels the clip runs from x = 50 to 150, which is why 40 and 160 stay black below and 60
    // turns white.
    queue.pushClip(Rect(25, 0, 50, 50)); // the middle half of the width
    addRect(queue, nullptr, Rect(0, 0, 100, 50), {255, 255, 255, 255});
    // A nested clip can narrow the outer one but not widen it; these two share no area, so the red
    // quad must leave the white one untouched.
    queue.pushClip(Rect(200, 0, 10, 10)); // nested and outside: nothing
    addRect(queue, nullptr, Rect(0, 0, 100, 50), {255, 0, 0, 255});
    queue.popClip();
    queue.popClip();
    // Lies left of the first clip's x = 25, so it shows up only if both clips have really been
    // taken off.
    addRect(queue, nullptr, Rect(0, 0, 10, 10), {0, 255, 0, 255}); // no clip again
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    EXPECT_EQ(surface->pixelAt(40, 10), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(surface->pixelAt(60, 10), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(surface->pixelAt(160, 10), (Color4B{0, 0, 0, 255}));
    EXPECT_EQ(surface->pixelAt(5, 95), (Color4B{0, 255, 0, 255}));
    // The white and the green quad; the one with an empty clip costs no draw call.
    EXPECT_EQ(renderer.lastDrawCalls(), 2u);
}

TEST_F(SdlRendererTest, UploadsUnusedForLongAreLetGo) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = solidTexture(2, 2, {255, 0, 0, 255});
    RenderQueue withTexture, empty;
    addRect(withTexture, texture, Rect(0, 0, 10, 10), {255, 255, 255, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(withTexture, viewport);
    // The upload is still kept after exactly this many frames without use; the next frame lets it
    // go.
    for (unsigned i = 0; i < SdlRenderer::kFramesBeforeUnused; ++i)
        renderer.drawFrame(empty, viewport);
    EXPECT_EQ(renderer.uploadedTextureCount(), 1u);
    renderer.drawFrame(empty, viewport);
    EXPECT_EQ(renderer.uploadedTextureCount(), 0u);
    // The Texture itself is still held by the Ptr, so dropping the upload loses nothing that can't
    // be made again.
    renderer.drawFrame(withTexture, viewport); // drawn again: uploaded again
    EXPECT_EQ(surface->pixelAt(5, 95), (Color4B{255, 0, 0, 255}));
}

// A renderer that takes the textures' pixels frees them once uploaded and
// draws, scales and turns from its own copy exactly as from them; while the
// game holds such a texture its upload stays, however long it goes undrawn.
TEST_F(SdlRendererTest, ARendererTakingThePixelsDrawsTheSameFromItsOwnCopy) {
    ASSERT_TRUE(surface);
    auto frameOf = [&](const Texture* rows) {
        RenderQueue queue;
        addRect(queue, nullptr, Rect(0, 0, 100, 50), {255, 0, 0, 255});
        addRect(queue, rows, Rect(0, 0, 100, 50), {255, 255, 255, 255}); // scaled
        addRect(queue, rows, Rect(10, 10, 4, 8), {255, 255, 255, 255});  // small: geometry
        addRect(queue, rows, Rect(20, 10, 6, 8), {200, 100, 50, 160});   // tinted
        Vertex turned[4] = {{{40, 5}, {0, 1}, {255, 255, 255, 255}},
                            {{60, 15}, {1, 1}, {255, 255, 255, 255}},
                            {{30, 25}, {0, 0}, {255, 255, 255, 255}},
                            {{50, 35}, {1, 0}, {255, 255, 255, 255}}};
        queue.addQuad(rows, turned);
        return queue;
    };
    Ptr<Texture> kept = clearGreenBlueRows(), taken = clearGreenBlueRows();
    SdlRenderer keeping(surface->renderer());
    keeping.drawFrame(frameOf(kept), viewport);
    std::vector<Color4B> expected = pixelsOf(*surface, 200, 100);
    EXPECT_NE(kept->getData(), nullptr);

    SdlRenderer taking(surface->renderer());
    taking.takeTexturePixels();
    RenderQueue queue = frameOf(taken), empty;
    taking.drawFrame(queue, viewport);
    EXPECT_EQ(taken->getData(), nullptr);
    EXPECT_EQ(pixelsOf(*surface, 200, 100), expected);

    for (unsigned i = 0; i <= SdlRenderer::kFramesBeforeUnused; ++i)
        taking.drawFrame(empty, viewport);
    EXPECT_EQ(taking.uploadedTextureCount(), 1u); // still held by the test
    taking.drawFrame(queue, viewport);
    EXPECT_EQ(pixelsOf(*surface, 200, 100), expected);

    queue = RenderQueue();
    Texture* onlyDrawn = taken.get();
    taken.reset(); // the renderer holds the last reference
    AutoreleasePool::shared().drain();
    EXPECT_EQ(onlyDrawn->retainCount(), 1u);
    for (unsigned i = 0; i <= SdlRenderer::kFramesBeforeUnused + 1; ++i)
        taking.drawFrame(empty, viewport);
    EXPECT_EQ(taking.uploadedTextureCount(), 0u);
}

// A quad reaching past the target is cut to it before it is drawn; what
// shows is the same part of its texture. The texture: four colour bands of
// two texels each, across (8 x 1) or down (1 x 8).
TEST_F(SdlRendererTest, AQuadReachingPastTheTargetShowsThePartOfItsTextureThere) {
    ASSERT_TRUE(surface);
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
    const Color4B bands[] = {red, green, blue, white};
    // Texels 0 and 1 are red, 2 and 3 green, 4 and 5 blue, 6 and 7 white, because i / 2 picks the
    // band.
    auto strip = [&](bool across) {
        Image image;
        image.width = across ? 8 : 1;
        image.height = across ? 1 : 8;
        for (int i = 0; i < 8; ++i)
            image.rgba.insert(image.rgba.end(), {bands[i / 2].r, bands[i / 2].g, bands[i / 2].b, 255});
        return Ptr<Texture>(Texture::create(std::move(image), 1.0f));
    };
    struct Case {
        const char* what;
        Rect rect; // design points; the target shows 0..100 x 0..50
        // With across the bands run left to right, otherwise top to bottom; mirrored swaps the
        // texture's left and right.
        bool across, mirrored;
        Point first, second; // pixels
        Color4B firstColour, secondColour;
    };
    // In the first case the quad is 400 pixels wide and starts at -200, so a band is 100 wide.
    // Pixel 50 lies 250 into the quad, in the third band, blue, and pixel 150 lies 350 in, in the
    // fourth, white. If the cut moved the corners but not the texture coordinates, the whole strip
    // would be squeezed into view and other colours would show.
    const Case cases[] = {
        {"past the left edge", Rect(-100, 0, 200, 50), true, false, {50, 50}, {150, 50}, blue, white},
        {"past the right edge", Rect(0, 0, 200, 50), true, false, {50, 50}, {150, 50}, red, green},
        {"past the left edge, mirrored", Rect(-100, 0, 200, 50), true, true, {50, 50}, {150, 50}, green, red},
        {"past the top", Rect(0, 0, 100, 100), false, false, {100, 25}, {100, 75}, blue, white},
        {"past the bottom", Rect(0, -50, 100, 100), false, false, {100, 25}, {100, 75}, red, green},
        {"past every edge", Rect(-100, -50, 300, 150), true, false, {20, 50}, {180, 50}, green, blue},
        // 50 pixels a texel: the left edge cuts the second texel in two.
        {"past the left edge inside a texel",
         Rect(-30, 0, 200, 50),
         true,
         false,
         {90, 50},
         {190, 50},
         green,
         blue},
        {"the same, mirrored", Rect(-30, 0, 200, 50), true, true, {90, 50}, {190, 50}, blue, green},
    };
    for (const Case& c : cases) {
        Ptr<Texture> texture = strip(c.across);
        // Swapping the horizontal coordinates mirrors the picture while the corners stay in place.
        float left = c.mirrored ? 1 : 0, right = 1 - left;
        Vertex corners[4] = {
            {{c.rect.getMinX(), c.rect.getMinY()}, {left, 1}, white},
            {{c.rect.getMaxX(), c.rect.getMinY()}, {right, 1}, white},
            {{c.rect.getMinX(), c.rect.getMaxY()}, {left, 0}, white},
            {{c.rect.getMaxX(), c.rect.getMaxY()}, {right, 0}, white},
        };
        RenderQueue queue;
        queue.addQuad(texture, corners);
        // A new renderer for each case, so no upload or scaled picture is carried over from the
        // one before.
        SdlRenderer renderer(surface->renderer());
        renderer.drawFrame(queue, viewport);
        EXPECT_EQ(surface->pixelAt(int(c.first.x), int(c.first.y)), c.firstColour) << c.what;
        EXPECT_EQ(surface->pixelAt(int(c.second.x), int(c.second.y)), c.secondColour) << c.what;
    }
}

// Small quads drawn scaled come from scaled pictures too, scaled as SDL
// scales them: at whole pixels they are SDL's own pixels, from a part of the
// texture, partly outside the target, within a clip or across the clip's and
// the target's edges.
TEST_F(SdlRendererTest, SmallScaledQuadsComeFromPicturesScaledAsSdlScalesThem) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = variedTexture();
    const Color4B white{255, 255, 255, 255}, clear{30, 90, 150, 255};
    const Rect whole(0, 0, 1, 1), middle(0.25f, 0.125f, 0.5f, 0.625f);
    const Rect clipArea(40, 10, 40, 30); // pixels 80..160 across, 20..80 down
    const SDL_Rect clipPixels{80, 20, 80, 60};
    struct Case {
        Rect place, part; // places at whole pixels: two pixels a point
        bool clipped;
    };
    const Case cases[] = {
        {Rect(1.5f, 2.5f, 13.5f, 7.5f), whole, false},   {Rect(20, 3, 10, 11.5f), middle, false},
        {Rect(-4.5f, 30, 12, 12), whole, false},         {Rect(93.5f, 44, 10, 9.5f), middle, false},
        {Rect(45.5f, 15.5f, 10.5f, 10.5f), whole, true}, {Rect(65, 20.5f, 6, 6), middle, true},
        {Rect(60, 41.5f, 12.5f, 12), whole, true},
    };
    RenderQueue queue;
    std::vector<SdlQuad> quads;
    for (const Case& c : cases) {
        if (c.clipped) queue.pushClip(clipArea);
        addRect(queue, texture, c.place, white, c.part);
        if (c.clipped) queue.popClip();
        quads.push_back({texture, c.place, c.part, white,
                         c.clipped ? std::optional<SDL_Rect>(clipPixels) : std::nullopt});
    }
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, clear);
    EXPECT_EQ(renderer.scaledPictureCount(), 7u);
    std::vector<Color4B> drawn = pixelsOf(*surface, 200, 100);
    renderer.drawFrame(queue, viewport, clear);
    EXPECT_EQ(renderer.scaledPictureCount(), 7u); // the same pictures again
    EXPECT_EQ(pixelsOf(*surface, 200, 100), drawn);
    EXPECT_EQ(pixelsApart(drawn, drawnBySdl(*surface, quads, viewport, clear), 0), 0);
}

// Small scaled quads side by side that overlap by less than a pixel (a
// level's ground tiles at most window sizes) meet without a gap, across and
// down, wherever their edges fall between pixels.
TEST_F(SdlRendererTest, SmallScaledQuadsSideBySideMeetWithoutAGap) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = solidTexture(4, 4, {0, 0, 255, 255});
    const Color4B red{255, 0, 0, 255}, blue{0, 0, 255, 255};
    for (float start : {0.12f, 0.37f, 0.61f, 0.88f}) {
        RenderQueue queue;
        addRect(queue, nullptr, Rect(0, 0, 100, 50), red);
        for (int column = 0; column < 8; ++column)
            for (int row = 0; row < 4; ++row) // 10.3 points a tile, 10.2 apart
                addRect(queue, texture, Rect(start + column * 10.2f, start + row * 10.2f, 10.3f, 10.3f),
                        {255, 255, 255, 255});
        SdlRenderer renderer(surface->renderer());
        renderer.drawFrame(queue, viewport);
        EXPECT_EQ(renderer.scaledPictureCount(), 1u) << start;
        int gaps = 0;
        // Pixels 2..160 across, from the bottom row up to pixel 18 of the screen.
        for (int x = 2; x < 160; ++x)
            for (int y = 18; y < 98; ++y)
                gaps += surface->pixelAt(x, y) == blue ? 0 : 1;
        EXPECT_EQ(gaps, 0) << start;
    }
}

// A tinted quad of a texture too large to be tinted whole is drawn from a
// tinted picture of its part: as SDL draws it from the whole texture tinted
// beforehand, scaled or not, at fractions of a pixel, partly outside the
// target, at the texture's edge, within a clip and across it.
TEST_F(SdlRendererTest, TintedPartsOfALargeTextureLookAsTheWholeTintedDoes) {
    ASSERT_TRUE(surface);
    constexpr int kWide = 1025, kHigh = 1024; // over the texels tinted whole
    auto texel = [](int x, int y, int channel) {
        return std::uint8_t(channel == 3 ? std::min(255, (x * 5 + y * 3) % 300)
                                         : (x * (3 + channel) + y * 7) % 256);
    };
    auto large = [&](Color4B tint) {
        Image image;
        image.width = kWide;
        image.height = kHigh;
        const int by[4] = {tint.r, tint.g, tint.b, tint.a};
        for (int y = 0; y < kHigh; ++y)
            for (int x = 0; x < kWide; ++x)
                for (int channel = 0; channel < 4; ++channel)
                    image.rgba.push_back(std::uint8_t(texel(x, y, channel) * by[channel] / 255));
        return Ptr<Texture>(Texture::create(std::move(image), 1.0f));
    };
    const Color4B white{255, 255, 255, 255}, clear{30, 90, 150, 255};
    const Color4B tints[] = {{200, 100, 50, 255}, {255, 255, 255, 128}, {17, 250, 3, 77}};
    Ptr<Texture> texture = large(white);
    Ptr<Texture> tintedWhole[] = {large(tints[0]), large(tints[1]), large(tints[2])};
    const float texelWide = 1.0f / kWide, texelHigh = 1.0f / kHigh;
    struct Case {
        Rect place, part; // part in texels
        int tint;
        bool clipped, leftToSdl;
    };
    const Case cases[] = {
        {Rect(2, 2, 10, 10), Rect(100, 200, 20, 20), 0, false, false},         // at its texels' size
        {Rect(20.3f, 4.6f, 13.3f, 17.7f), Rect(3, 5, 9, 11), 1, false, false}, // scaled, at fractions
        {Rect(-3.2f, 30, 12, 12), Rect(1000, 990, 25, 34), 2, false,
         false}, // the texture's corner, past the target
        {Rect(45.5f, 15.5f, 10.3f, 10.3f), Rect(0, 0, 30, 30), 0, true, false},
        {Rect(75, 30, 12, 12), Rect(500, 500, 24, 24), 1, true, false},        // across the clip, at its size
        {Rect(36.2f, 12.3f, 9.3f, 8.6f), Rect(40, 40, 10, 10), 2, true, true}, // across the clip, scaled
    };
    const Rect clipArea(40, 10, 40, 30);
    const SDL_Rect clipPixels{80, 20, 80, 60};
    RenderQueue queue;
    std::vector<SdlQuad> quads;
    for (const Case& c : cases) {
        // A quarter texel in, so that the texels SDL takes are those of the
        // case; the texture's own edge exactly (SDL draws a quad reaching
        // past it otherwise, as two triangles).
        float left = (c.part.getMinX() + 0.25f) * texelWide, top = (c.part.getMinY() + 0.25f) * texelHigh;
        float right = std::min(1.0f, (c.part.getMaxX() + 0.25f) * texelWide),
              bottom = std::min(1.0f, (c.part.getMaxY() + 0.25f) * texelHigh);
        Rect part(left, top, right - left, bottom - top);
        if (c.clipped) queue.pushClip(clipArea);
        addRect(queue, texture, c.place, tints[c.tint], part);
        if (c.clipped) queue.popClip();
        std::optional<SDL_Rect> clip = c.clipped ? std::optional<SDL_Rect>(clipPixels) : std::nullopt;
        if (c.leftToSdl)
            quads.push_back({texture, c.place, part, tints[c.tint], clip}); // SDL modulates it
        else
            quads.push_back({tintedWhole[c.tint], c.place, part, white, clip});
    }
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, clear);
    EXPECT_EQ(renderer.tintedPictureCount(), 5u); // all but the scaled one the clip cuts inside the target
    std::vector<Color4B> drawn = pixelsOf(*surface, 200, 100);
    EXPECT_EQ(pixelsApart(drawn, drawnBySdl(*surface, quads, viewport, clear), 0), 0);
}

// A large quad of one flat colour (a fade, a colour layer) is drawn from a
// tile of its colour: as SDL fills it, within the two levels a colour
// channel its fast blend rounds differently (opaque ones exactly), over the
// whole target, within a clip and reaching past the target; small ones stay
// SDL's.
TEST_F(SdlRendererTest, LargeFlatColourQuadsLookAsSdlFillsThem) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = variedTexture(true);
    const Color4B white{255, 255, 255, 255}, clear{30, 90, 150, 255};
    const Rect clipArea(40, 10, 40, 30);
    const SDL_Rect clipPixels{80, 20, 80, 60};
    struct Case {
        Rect place;
        Color4B colour;
        bool clipped;
    };
    const Case cases[] = {
        {Rect(0, 0, 100, 50), {0, 0, 0, 102}, false},                // a fade over everything
        {Rect(30.3f, 5.2f, 60.6f, 40.4f), {250, 20, 90, 255}, true}, // opaque, in a clip
        {Rect(-20, 30, 70, 40), {10, 200, 30, 77}, false},           // reaching past the target
        {Rect(90, 2, 4, 4), {200, 200, 0, 128}, false},              // small
    };
    RenderQueue queue;
    addRect(queue, texture, Rect(0, 0, 100, 50), white); // an opaque picture below to blend with
    std::vector<SdlQuad> quads{{texture, Rect(0, 0, 100, 50), Rect(0, 0, 1, 1), white, std::nullopt}};
    for (const Case& c : cases) {
        if (c.clipped) queue.pushClip(clipArea);
        addRect(queue, nullptr, c.place, c.colour);
        if (c.clipped) queue.popClip();
        quads.push_back({nullptr, c.place, Rect(0, 0, 1, 1), c.colour,
                         c.clipped ? std::optional<SDL_Rect>(clipPixels) : std::nullopt});
    }
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, clear);
    std::vector<Color4B> drawn = pixelsOf(*surface, 200, 100);
    std::vector<Color4B> expected = drawnBySdl(*surface, quads, viewport, clear);
    // SDL's fast blend also approximates the target's own alpha, a few
    // levels under opaque here (a screen has none).
    EXPECT_EQ(pixelsApart(drawn, expected, 2, false), 0);
    EXPECT_GT(pixelsApart(drawn, expected, 0), 0); // drawn the fast way, not SDL's
}

TEST_F(SdlRendererTest, AQuadWhollyOutsideTheTargetIsNotDrawn) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = solidTexture(2, 2, {255, 0, 0, 255});
    RenderQueue queue;
    // This quad begins at x = 120, right of the 100-point design; the next one ends at y = -10,
    // below it.
    addRect(queue, texture, Rect(120, 0, 50, 50), {255, 255, 255, 255});
    addRect(queue, texture, Rect(0, -60, 50, 50), {255, 255, 255, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport, {10, 10, 10, 255});
    // Both quads are dropped before drawing, so not even an empty draw call is made.
    EXPECT_EQ(renderer.lastDrawCalls(), 0u);
    EXPECT_EQ(surface->pixelAt(199, 99), (Color4B{10, 10, 10, 255}));
}

// On the software renderer a large scaled quad is scaled once and drawn
// from that picture while it keeps being drawn.
TEST_F(SdlRendererTest, ALargeScaledQuadIsScaledOnceAndLetGoWhenNoLongerDrawn) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = solidTexture(4, 4, {0, 0, 255, 255});
    RenderQueue background, small, empty;
    addRect(background, texture, Rect(0, 0, 100, 50), {255, 255, 255, 255}); // 4 texels over 200 pixels
    addRect(small, texture, Rect(0, 0, 2, 2), {255, 255, 255, 255});         // at its texels' size
    SdlRenderer renderer(surface->renderer());
    for (int frame = 0; frame < 3; ++frame) {
        renderer.drawFrame(background, viewport);
        EXPECT_EQ(renderer.scaledPictureCount(), 1u);
        EXPECT_EQ(renderer.lastDrawCalls(), 1u);
    }
    EXPECT_EQ(surface->pixelAt(100, 50), (Color4B{0, 0, 255, 255}));
    renderer.drawFrame(small, viewport);
    EXPECT_EQ(renderer.scaledPictureCount(), 1u); // asked for last frame: kept one more
    renderer.drawFrame(empty, viewport);
    EXPECT_EQ(renderer.scaledPictureCount(), 0u);
    EXPECT_EQ(surface->pixelAt(10, 90), (Color4B{0, 0, 0, 255}));

    // A picture with clear texels still lets what is below show through them.
    Image halfClear;
    halfClear.width = halfClear.height = 4;
    for (int i = 0; i < 16; ++i)
        halfClear.rgba.insert(halfClear.rgba.end(), {0, 0, 255, std::uint8_t(i % 4 < 2 ? 255 : 0)});
    Ptr<Texture> leftHalf = Texture::create(std::move(halfClear), 1.0f);
    RenderQueue overRed;
    addRect(overRed, nullptr, Rect(0, 0, 100, 50), {255, 0, 0, 255});
    addRect(overRed, leftHalf, Rect(0, 0, 100, 50), {255, 255, 255, 255});
    renderer.drawFrame(overRed, viewport);
    EXPECT_EQ(surface->pixelAt(20, 50), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(surface->pixelAt(180, 50), (Color4B{255, 0, 0, 255}));
}

// Two scaled parts side by side, each rounded to whole pixels, meet without a
// gap: 0.4 to 100.8 and 100.8 to 201.2 pixels draw 100 pixels from 0 and 100
// from 101, so the first part's last column is drawn again into column 100.
TEST_F(SdlRendererTest, ScaledPartsSideBySideMeetWithoutAGapWhereTheirEdgesRound) {
    ASSERT_TRUE(surface);
    Ptr<Texture> texture = solidTexture(4, 4, {0, 0, 255, 255});
    RenderQueue queue;
    addRect(queue, nullptr, Rect(0, 0, 100, 50), {255, 0, 0, 255});
    addRect(queue, texture, Rect(0.2f, 0, 50.2f, 50), {255, 255, 255, 255});
    addRect(queue, texture, Rect(50.4f, 0, 50.2f, 50), {255, 255, 255, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    ASSERT_EQ(renderer.scaledPictureCount(), 1u);
    for (int x : {99, 100, 101})
        EXPECT_EQ(surface->pixelAt(x, 50), (Color4B{0, 0, 255, 255})) << x;
}

// A scaled picture's clear rows leave what is below, its opaque rows cover
// it, unless the quad is faded; the rows between blend.
TEST_F(SdlRendererTest, AScaledPictureShowsWhatIsBelowThroughItsClearRowsOnly) {
    ASSERT_TRUE(surface);
    Ptr<Texture> rows = clearGreenBlueRows();
    for (std::uint8_t alpha : {std::uint8_t(255), std::uint8_t(128)}) {
        RenderQueue queue;
        addRect(queue, nullptr, Rect(0, 0, 100, 50), {255, 0, 0, 255});
        addRect(queue, rows, Rect(0, 0, 100, 50), {255, 255, 255, alpha}); // 12.5 pixels a row
        SdlRenderer renderer(surface->renderer());
        renderer.drawFrame(queue, viewport);
        EXPECT_EQ(surface->pixelAt(100, 5), (Color4B{255, 0, 0, 255})) << int(alpha);
        Color4B green = surface->pixelAt(100, 50), blue = surface->pixelAt(100, 95);
        EXPECT_GT(green.g, 0) << int(alpha);
        EXPECT_GT(green.r, 0) << int(alpha);
        if (alpha == 255) {
            EXPECT_EQ(blue, (Color4B{0, 0, 255, 255}));
        } else {
            EXPECT_NEAR(blue.b, 128, 2);
            EXPECT_NEAR(blue.r, 127, 2);
        }
    }
}

// A part within half a screen of the target is scaled ahead, from the
// renderer's second frame on, once there is a spare tile to scale it into;
// when it comes in it is drawn exactly as one scaled on sight.
TEST_F(SdlRendererTest, APartAboutToComeInIsScaledAheadAndDrawnAsOneScaledOnSight) {
    ASSERT_TRUE(surface);
    Ptr<Texture> rows = clearGreenBlueRows();
    RenderQueue beside, inside;
    addRect(beside, rows, Rect(100, 0, 100, 50), {255, 255, 255, 255}); // just right of the target
    addRect(inside, rows, Rect(0, 0, 100, 50), {255, 255, 255, 255});

    SdlRenderer onSight(surface->renderer());
    onSight.drawFrame(inside, viewport);
    std::vector<Color4B> expected = pixelsOf(*surface, 200, 100);

    SdlRenderer ahead(surface->renderer());
    ahead.drawFrame(beside, viewport);
    EXPECT_EQ(ahead.scaledPictureCount(), 0u); // the first frame scales nothing ahead
    for (int frame = 0; frame < 3; ++frame)
        ahead.drawFrame(beside, viewport);
    EXPECT_EQ(ahead.scaledPictureCount(), 1u);
    EXPECT_EQ(ahead.lastDrawCalls(), 0u);
    ahead.drawFrame(inside, viewport);
    EXPECT_EQ(ahead.scaledPictureCount(), 1u); // the same picture
    EXPECT_EQ(pixelsOf(*surface, 200, 100), expected);
}

TEST_F(SdlRendererTest, ScreenshotIsAReadablePng) {
    ASSERT_TRUE(surface);
    RenderQueue queue;
    // Three different channel values, so a swapped channel order would show in the first byte.
    addRect(queue, nullptr, Rect(0, 0, 100, 50), {1, 2, 3, 255});
    SdlRenderer renderer(surface->renderer());
    renderer.drawFrame(queue, viewport);
    std::string path = ::testing::TempDir() + "shot.png";
    ASSERT_TRUE(surface->savePng(path));
    Image decoded;
    std::string error;
    ASSERT_TRUE(decodeImage(FileUtils::readFile(path), decoded, error)) << error;
    // The file has the surface's 200 pixels across, not the design's 100 points.
    EXPECT_EQ(decoded.width, 200);
    EXPECT_EQ(decoded.rgba[0], 1);
    // A path that can't be written is reported by the return value.
    EXPECT_FALSE(surface->savePng("/nonexistent-folder/x.png"));
}

} // namespace
