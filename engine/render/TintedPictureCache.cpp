/*
 * Makes and keeps copies of textures with a tint already multiplied into their texels, one for
 * each combination of texture id, tint and source rectangle. Whole-texture pictures are filled
 * lazily, block by block, as areas are asked for, while a part is filled in one go. Both kinds are
 * found or created by pictureFor, written by copyTinted, and stamped with the frame of their
 * latest request, so the frame numbers passed in must come from one counter.
 */
#include "engine/render/TintedPictureCache.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/UnusedPictures.h"

namespace engine {

namespace {

// One byte per channel, red highest, so tints share a value only when all four channels match:
// {255, 128, 0, 255} gives 0xFF8000FF.
std::uint32_t packed(SDL_Color tint) {
    return std::uint32_t(tint.r) << 24 | std::uint32_t(tint.g) << 16 | std::uint32_t(tint.b) << 8 | tint.a;
}

// SDL's modulation: each channel times the tint's, over 255, rounded down.
void tintRow(const std::uint8_t* from, std::uint8_t* into, int texels, SDL_Color tint) {
    // Alpha is scaled like the colours. A texel channel of 200 under a tint of 128 becomes 25600 /
    // 255 = 100, and a tint of 255 leaves it unchanged.
    const unsigned by[4] = {tint.r, tint.g, tint.b, tint.a};
    for (int i = 0; i < texels * 4; i += 4)
        for (int channel = 0; channel < 4; ++channel)
            into[i + channel] = std::uint8_t(unsigned(from[i + channel]) * by[channel] / 255);
}

} // namespace

bool TintedPictureCache::Key::operator==(const Key& other) const {
    return texture == other.texture && tint == other.tint && part.x == other.part.x &&
           part.y == other.part.y && part.w == other.part.w && part.h == other.part.h;
}

std::size_t TintedPictureCache::KeyHash::operator()(const Key& key) const {
    std::size_t hash =
        std::hash<std::uint64_t>()(key.texture) * 1000003u ^ std::hash<std::uint32_t>()(key.tint);
    // Covers the same fields as operator==, which equal keys need in order to hash alike.
    for (int side : {key.part.x, key.part.y, key.part.w, key.part.h})
        hash = hash * 1000003u ^ std::hash<int>()(side);
    return hash;
}

TintedPictureCache::~TintedPictureCache() {
    for (auto& [key, picture] : pictures_)
        if (picture.texture) SDL_DestroyTexture(picture.texture);
}

SDL_Texture* TintedPictureCache::tinted(const Texture& texture, Texels texels, SDL_Color tint,
                                        const SDL_Rect& area, unsigned long frame) {
    // The empty rectangle stands for the whole texture, so requests for different areas share one
    // picture.
    Picture& picture = pictureFor(texture, tint, SDL_Rect{0, 0, 0, 0});
    picture.lastFrame = frame; // one that failed too, so that it is tried (and logged) once
    if (!picture.texture) return nullptr;
    // Only blocks touched by some requested area hold tinted texels, so the caller may draw from
    // `area` but not count on the rest.
    tintBlocks(picture, texture, texels, tint, area);
    return picture.texture;
}

SDL_Texture* TintedPictureCache::tintedPart(const Texture& texture, Texels texels, SDL_Color tint,
                                            const SDL_Rect& part, unsigned long frame) {
    const SDL_Rect whole{0, 0, texture.getPixelsWide(), texture.getPixelsHigh()};
    SDL_Rect inside;
    // A part reaching past the texture is refused, which keeps copyTinted's reads in bounds. An
    // empty one fails the intersection, so it cannot be mistaken for pictureFor's whole-texture
    // key.
    if (!SDL_IntersectRect(&part, &whole, &inside) || !SDL_RectEquals(&inside, &part)) return nullptr;
    Picture& picture = pictureFor(texture, tint, part);
    picture.lastFrame = frame;
    if (!picture.texture) return nullptr;
    // A part is one block.
    if (!picture.tintedBlocks[0])
        copyTinted(picture.texture, SDL_Rect{0, 0, part.w, part.h}, texels, part, tint);
    picture.tintedBlocks[0] = true;
    return picture.texture;
}

// A whole texture's picture for an empty `part`.
TintedPictureCache::Picture& TintedPictureCache::pictureFor(const Texture& texture, SDL_Color tint,
                                                            const SDL_Rect& part) {
    Key key{texture.getId(), packed(tint), part};
    auto found = pictures_.find(key);
    if (found != pictures_.end()) return found->second;
    // Stored before the texture is created, so a failure stays behind as an entry with a null
    // texture.
    Picture& made = pictures_[key];
    bool whole = part.w == 0;
    int width = whole ? texture.getPixelsWide() : part.w, height = whole ? texture.getPixelsHigh() : part.h;
    made.texture =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    // tintedBlocks stays empty here, so callers must check the texture before indexing it.
    if (!made.texture) {
        log("TintedPictureCache: cannot tint %s (%dx%d): %s", texture.getPath().c_str(), width, height,
            SDL_GetError());
        return made;
    }
    // Drawn as the texture itself is.
    SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(made.texture, SDL_ScaleModeLinear);
    if (whole) {
        // Rounded up to count a partial last column: with blocks of 64, a width of 130 takes 3.
        made.blocksWide = (width + kBlockSize - 1) / kBlockSize;
        made.tintedBlocks.assign(
            std::size_t(made.blocksWide) * std::size_t((height + kBlockSize - 1) / kBlockSize), false);
    } else {
        made.tintedBlocks.assign(1, false);
    }
    return made;
}

// Tints the blocks under `area` that are not yet, as one rectangle.
void TintedPictureCache::tintBlocks(Picture& picture, const Texture& texture, Texels texels, SDL_Color tint,
                                    const SDL_Rect& area) {
    int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    int left = std::clamp(area.x, 0, width), top = std::clamp(area.y, 0, height);
    // Uses the unclamped origin: x = -10 and w = 30 end at 20, not 30.
    int right = std::clamp(area.x + area.w, left, width), bottom = std::clamp(area.y + area.h, top, height);
    if (right == left || bottom == top) return;
    // The right edge is exclusive; without the - 1, an edge on a block boundary would take in one
    // column too many.
    int firstColumn = left / kBlockSize, lastColumn = (right - 1) / kBlockSize;
    int firstRow = top / kBlockSize, lastRow = (bottom - 1) / kBlockSize;
    bool missing = false;
    for (int row = firstRow; row <= lastRow; ++row)
        for (int column = firstColumn; column <= lastColumn; ++column) {
            std::vector<bool>::reference block =
                picture.tintedBlocks[std::size_t(row * picture.blocksWide + column)];
            missing = missing || !block;
            block = true;
        }
    // One missing block redoes the whole rectangle, which is harmless because the tint is applied
    // to the original texels, never to tinted ones.
    if (!missing) return;
    SDL_Rect blocks{firstColumn * kBlockSize, firstRow * kBlockSize, 0, 0};
    // The last column may be cut short by the texture's edge.
    blocks.w = std::min(width, (lastColumn + 1) * kBlockSize) - blocks.x;
    blocks.h = std::min(height, (lastRow + 1) * kBlockSize) - blocks.y;
    copyTinted(picture.texture, blocks, texels, blocks, tint);
}

// The texels `from` tinted into the rectangle `into` (of the same size) of `picture`.
void TintedPictureCache::copyTinted(SDL_Texture* picture, const SDL_Rect& into, Texels texels,
                                    const SDL_Rect& from, SDL_Color tint) {
    // Rows are packed without the source's padding, hence the pitch of from.w * 4 below.
    rows_.resize(std::size_t(from.w) * std::size_t(from.h) * 4);
    for (int y = 0; y < from.h; ++y)
        tintRow(texels.pixels + std::size_t(from.y + y) * std::size_t(texels.pitch) + std::size_t(from.x) * 4,
                rows_.data() + std::size_t(y) * std::size_t(from.w) * 4, from.w, tint);
    SDL_UpdateTexture(picture, &into, rows_.data(), from.w * 4);
}

void TintedPictureCache::dropUnused(unsigned long frame) { dropUnusedPictures(pictures_, frame); }

} // namespace engine
