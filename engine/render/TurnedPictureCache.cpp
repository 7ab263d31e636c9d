/*
 * Turns a quad's texels once into an SDL texture and hands the same texture back while the quad
 * keeps its shape. turned() rejects quads it cannot serve, cuts the rest to whole pixels and
 * texels, and looks that key up in pictures_; on a miss make() fills a surface pixel by pixel and
 * uploads it. The result is stored even when it is nullptr, so a failed quad is not tried again
 * while its entry stays. The frame stamped on an entry decides when dropUnused() lets it go.
 */
#include "engine/render/TurnedPictureCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"
#include "engine/render/UnusedPictures.h"

namespace engine {

namespace {

using Surface = std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)>;

// Corners in the key: x, y, u, v for each of the quad's four (the top-right
// one only tells pictures apart).
constexpr int kX = 0, kY = 1, kU = 2, kV = 3;
constexpr int kBottomLeft = 0, kBottomRight = 4, kTopLeft = 8;

// u along the bottom edge and v up the left one only: an atlas frame stored
// a quarter turn has them the other way round, and stays with the triangles.
bool isTextureUpright(const SDL_Vertex* quad) {
    // Only equality is asked, not which side has the larger value, so mirrored pictures pass too.
    return quad[0].tex_coord.x == quad[2].tex_coord.x && quad[1].tex_coord.x == quad[3].tex_coord.x &&
           quad[0].tex_coord.y == quad[1].tex_coord.y && quad[2].tex_coord.y == quad[3].tex_coord.y;
}

bool isParallelogram(const SDL_Vertex* quad) {
    // The fourth corner closes it, within a small part of a pixel.
    constexpr float kSlack = 0.05f;
    // In a parallelogram both diagonals have the same sum: x of 0, 10, 3 and 13 gives 10 + 3 - 0 -
    // 13 = 0.
    auto closes = [&](float bottomLeft, float bottomRight, float topLeft, float topRight) {
        return std::fabs(bottomRight + topLeft - bottomLeft - topRight) <= kSlack;
    };
    return closes(quad[0].position.x, quad[1].position.x, quad[2].position.x, quad[3].position.x) &&
           closes(quad[0].position.y, quad[1].position.y, quad[2].position.y, quad[3].position.y);
}

} // namespace

bool TurnedPictureCache::Key::operator==(const Key& other) const {
    return texture == other.texture && corners == other.corners;
}

std::size_t TurnedPictureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash = std::hash<std::uint64_t>()(key.texture);
    // Multiplying before each xor makes the order of the corners count.
    for (int corner : key.corners)
        hash = hash * 1000003u ^ std::hash<int>()(corner);
    return hash;
}

TurnedPictureCache::~TurnedPictureCache() {
    for (auto& [key, picture] : pictures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
}

std::optional<TurnedPictureCache::Turned> TurnedPictureCache::turned(const Texture& texture, Texels texels,
                                                                     const SDL_Vertex* quad,
                                                                     double largestArea,
                                                                     unsigned long frame) {
    if (!isParallelogram(quad) || !isTextureUpright(quad)) return std::nullopt;
    // Whole pixels and texels, cut as SDL's triangles cut them.
    std::array<int, 4> x, y;
    for (int k = 0; k < 4; ++k) {
        x[std::size_t(k)] = int(quad[k].position.x);
        y[std::size_t(k)] = int(quad[k].position.y);
    }
    SDL_Rect target{*std::min_element(x.begin(), x.end()), *std::min_element(y.begin(), y.end()), 0, 0};
    // The + 1 counts the last pixel itself: corners from 10 to 14 cover 5 pixels.
    target.w = *std::max_element(x.begin(), x.end()) + 1 - target.x;
    target.h = *std::max_element(y.begin(), y.end()) + 1 - target.y;
    // Checked before the lookup, so an oversized quad leaves no entry; the product is taken in
    // double so that it cannot overflow an int.
    if (double(target.w) * double(target.h) > largestArea) return std::nullopt;

    Key key{texture.getId(), {}};
    // Positions are taken from the target's corner, so a quad moved by whole pixels finds its old
    // picture.
    for (std::size_t k = 0; k < 4; ++k) {
        key.corners[k * 4 + kX] = x[k] - target.x;
        key.corners[k * 4 + kY] = y[k] - target.y;
        key.corners[k * 4 + kU] = int(quad[k].tex_coord.x * float(texture.getPixelsWide()));
        key.corners[k * 4 + kV] = int(quad[k].tex_coord.y * float(texture.getPixelsHigh()));
    }
    auto found = pictures_.find(key);
    if (found == pictures_.end())
        found = pictures_.emplace(key, Picture{make(texture, texels, key, target.w, target.h), frame}).first;
    found->second.lastFrame = frame;
    // A failed picture gives nullopt, just as a rejected quad does.
    if (!found->second.texture) return std::nullopt;
    return Turned{found->second.texture, target};
}

// Each pixel centre is taken back into the quad (bottom-left corner plus s
// times its bottom edge plus t times its left edge) and shows the texel at
// (s, t), cut to whole texels; pixels outside the quad stay transparent.
SDL_Texture* TurnedPictureCache::make(const Texture& texture, Texels texels, const Key& key, int width,
                                      int height) const {
    auto corner = [&key](int at, int what) { return float(key.corners[std::size_t(at + what)]); };
    float acrossX = corner(kBottomRight, kX) - corner(kBottomLeft, kX),
          acrossY = corner(kBottomRight, kY) - corner(kBottomLeft, kY);
    float upX = corner(kTopLeft, kX) - corner(kBottomLeft, kX),
          upY = corner(kTopLeft, kY) - corner(kBottomLeft, kY);
    // Zero when the two edges, cut to whole pixels, are parallel or one has no length; s and t
    // could not be solved then.
    float determinant = acrossX * upY - acrossY * upX;
    Surface part(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32),
                 SDL_FreeSurface);
    if (!part || !texels || determinant == 0) {
        log("TurnedPictureCache: cannot turn part of %s (%dx%d): %s", texture.getPath().c_str(), width,
            height, SDL_GetError());
        return nullptr;
    }
    const int texelsWide = texture.getPixelsWide(), texelsHigh = texture.getPixelsHigh();
    const float u0 = corner(kBottomLeft, kU), v0 = corner(kBottomLeft, kV);
    const float uAcross = corner(kBottomRight, kU) - u0, vAcross = corner(kBottomRight, kV) - v0;
    const float uUp = corner(kTopLeft, kU) - u0, vUp = corner(kTopLeft, kV) - v0;
    for (int row = 0; row < height; ++row) {
        auto* pixels =
            reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(part->pixels) + row * part->pitch);
        float dy = float(row) + 0.5f - corner(kBottomLeft, kY);
        for (int column = 0; column < width; ++column) {
            float dx = float(column) + 0.5f - corner(kBottomLeft, kX);
            // With bottom-left (0, 4), bottom-right (4, 4) and top-left (0, 0) the determinant is
            // -16; pixel (0, 0) has dx 0.5 and dy -3.5, giving s = 0.125 and t = 0.875. Row 4
            // gives t = -0.125 and stays transparent.
            float s = (dx * upY - dy * upX) / determinant, t = (acrossX * dy - acrossY * dx) / determinant;
            if (s < 0 || s >= 1 || t < 0 || t >= 1) {
                pixels[column] = 0;
                continue;
            }
            // The clamp matters for a mirrored quad: u0 = 64 on a texture 64 wide, with s near 0,
            // can give 64, one past the last texel.
            int u = std::clamp(int(u0 + s * uAcross + t * uUp), 0, texelsWide - 1);
            int v = std::clamp(int(v0 + s * vAcross + t * vUp), 0, texelsHigh - 1);
            // The texel is copied as four bytes without conversion, so the source must have the
            // surface's byte order.
            pixels[column] = reinterpret_cast<const std::uint32_t*>(
                texels.pixels + std::size_t(v) * std::size_t(texels.pitch))[u];
        }
    }
    // The blend mode set below lets the target show through the pixels outside the quad.
    SDL_Texture* made = SDL_CreateTextureFromSurface(renderer_, part.get());
    if (!made)
        log("TurnedPictureCache: cannot turn part of %s (%dx%d): %s", texture.getPath().c_str(), width,
            height, SDL_GetError());
    else
        SDL_SetTextureBlendMode(made, SDL_BLENDMODE_BLEND);
    return made;
}

// A picture last asked for in frame 7 survives a call with 8 and goes with 9.
void TurnedPictureCache::dropUnused(unsigned long frame) { dropUnusedPictures(pictures_, frame); }

} // namespace engine
