#include "engine/render/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

constexpr float kTurnedQuadShift = 1.0f / 64; // pixels

// How far inside a texel edge a cut end's texture coordinate goes, so that
// SDL's conversion of an upright quad's coordinates to whole texels (it
// truncates the left or top one, then the width or height from it) lands
// on that edge.
constexpr float kInsideEdge = 1.0f / 1024; // texels

// Cuts the span from `a` to `b` (either way round) to [low, high], moving
// the texture coordinates `ua` and `ub` at its ends with it. A cut end goes
// out again to the nearest texel edge (`texels` across the texture), so the
// texture keeps its scale; without texels (untextured) it is cut exactly.
// An end inside is left as it was. False when nothing of the span is inside.
bool cropSpan(float& a, float& b, float& ua, float& ub, float low, float high, int texels) {
    if (a == b || std::max(a, b) <= low || std::min(a, b) >= high) return false;
    const float fromA = a, fromUA = ua, uPerPixel = (ub - ua) / (b - a);
    const float lowEnd = std::min(a, b);
    auto cut = [&](float& end, float& u) {
        float inside = std::clamp(end, low, high);
        if (inside == end) return;
        float cutU = fromUA + (inside - fromA) * uPerPixel;
        if (texels > 0) {
            // Out towards the end's own coordinate, never past it.
            float edge = (u > cutU ? std::ceil(cutU * texels) : std::floor(cutU * texels)) / texels;
            cutU = u > cutU ? std::min(edge, u) : std::max(edge, u);
            if (cutU == u) return; // the end's own texel edge: nothing to cut
            inside = fromA + (cutU - fromUA) / uPerPixel;
            bool towardsLargerU = end == lowEnd || uPerPixel > 0;
            cutU += (towardsLargerU ? kInsideEdge : -kInsideEdge) / float(texels);
        }
        end = inside;
        u = cutU;
    };
    cut(a, ua);
    cut(b, ub);
    return true;
}

bool isUpright(const SDL_Vertex* quad) {
    auto same = [](const SDL_Color& a, const SDL_Color& b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return quad[0].position.x == quad[2].position.x && quad[1].position.x == quad[3].position.x &&
           quad[0].position.y == quad[1].position.y && quad[2].position.y == quad[3].position.y &&
           quad[0].tex_coord.x == quad[2].tex_coord.x && quad[1].tex_coord.x == quad[3].tex_coord.x &&
           quad[0].tex_coord.y == quad[1].tex_coord.y && quad[2].tex_coord.y == quad[3].tex_coord.y &&
           same(quad[0].color, quad[1].color) && same(quad[0].color, quad[2].color) &&
           same(quad[0].color, quad[3].color);
}

// Upright, neither mirrored nor flipped, inside its texture: a quad SDL's
// software renderer draws as a blit (one reaching past its texture's edge
// it draws as two triangles).
bool isUprightFacing(const SDL_Vertex* quad) {
    // Corners: bottom-left, bottom-right, top-left, top-right; pixels grow downwards.
    const SDL_Vertex &topLeft = quad[2], &bottomRight = quad[1];
    return isUpright(quad) && bottomRight.position.x > topLeft.position.x &&
           bottomRight.position.y > topLeft.position.y && topLeft.tex_coord.x >= 0 &&
           topLeft.tex_coord.y >= 0 && bottomRight.tex_coord.x > topLeft.tex_coord.x &&
           bottomRight.tex_coord.y > topLeft.tex_coord.y && bottomRight.tex_coord.x <= 1 &&
           bottomRight.tex_coord.y <= 1;
}

// The texels an upright quad shows, as SDL converts its coordinates: the
// left and top ones truncated, the width and height from them.
SDL_Rect sourceTexels(const Texture& texture, const SDL_Vertex* quad) {
    const SDL_Vertex &topLeft = quad[2], &bottomRight = quad[1];
    float wide = float(texture.getPixelsWide()), high = float(texture.getPixelsHigh());
    SDL_Rect source{int(topLeft.tex_coord.x * wide), int(topLeft.tex_coord.y * high), 0, 0};
    source.w = int(bottomRight.tex_coord.x * wide) - source.x;
    source.h = int(bottomRight.tex_coord.y * high) - source.y;
    return source;
}

// Where SDL's software renderer draws an upright quad: its top-left corner
// and its size each truncated to whole pixels.
SDL_Rect placedAsSdl(const SDL_Vertex* quad) {
    const SDL_Vertex &topLeft = quad[2], &bottomRight = quad[1];
    return {int(topLeft.position.x), int(topLeft.position.y),
            int(bottomRight.position.x - topLeft.position.x),
            int(bottomRight.position.y - topLeft.position.y)};
}

bool isWhite(const SDL_Color& tint) { return (tint.r & tint.g & tint.b & tint.a) == 255; }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
           inner.y + inner.h <= outer.y + outer.h;
}

// SDL's software renderer scales a quad that reaches past the target
// through a temporary picture of the whole quad (megabytes a frame for a
// level's stretched ground or a background wider than the screen). An
// upright quad of one colour is cut to the target first, its texture cut
// with it, so only what shows is scaled. False when nothing of it shows.
bool cropToTarget(SDL_Vertex* quad, float width, float height, const Texture* texture) {
    if (!isUpright(quad)) return true;
    int texelsWide = texture ? texture->getPixelsWide() : 0,
        texelsHigh = texture ? texture->getPixelsHigh() : 0;
    // Corners: bottom-left, bottom-right, top-left, top-right.
    if (!cropSpan(quad[0].position.x, quad[1].position.x, quad[0].tex_coord.x, quad[1].tex_coord.x, 0, width,
                  texelsWide) ||
        !cropSpan(quad[0].position.y, quad[2].position.y, quad[0].tex_coord.y, quad[2].tex_coord.y, 0, height,
                  texelsHigh))
        return false;
    quad[2].position.x = quad[0].position.x;
    quad[2].tex_coord.x = quad[0].tex_coord.x;
    quad[3].position = {quad[1].position.x, quad[2].position.y};
    quad[3].tex_coord = {quad[1].tex_coord.x, quad[2].tex_coord.y};
    quad[1].position.y = quad[0].position.y;
    quad[1].tex_coord.y = quad[0].tex_coord.y;
    return true;
}

// Whether a streaming texture locked gives back the texels written to it
// (SDL promises only a place to write new ones; its software renderer gives
// the texture's own memory).
bool locksReadBack(SDL_Renderer* renderer) {
    const std::uint8_t written[2][8] = {{1, 2, 3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14, 15, 16}};
    SDL_Texture* probe =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 2, 2);
    void* pixels = nullptr;
    int pitch = 0;
    bool same = probe && SDL_UpdateTexture(probe, nullptr, written, 8) == 0 &&
                SDL_LockTexture(probe, nullptr, &pixels, &pitch) == 0;
    if (same) {
        for (int row = 0; row < 2; ++row)
            same = same &&
                   std::memcmp(static_cast<const std::uint8_t*>(pixels) + row * pitch, written[row], 8) == 0;
        SDL_UnlockTexture(probe);
    }
    if (probe) SDL_DestroyTexture(probe);
    return same;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE)) {
        scaled_ = std::make_unique<ScaledPictureCache>(renderer);
        turned_ = std::make_unique<TurnedPictureCache>(renderer);
        tinted_ = std::make_unique<TintedPictureCache>(renderer);
        colourTile_ = std::make_unique<ColourTile>(renderer);
        readableUploads_ = locksReadBack(renderer);
    }
}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, upload] : uploads_)
        if (upload.texture) SDL_DestroyTexture(upload.texture);
}

void SdlRenderer::drawFrame(const RenderQueue& queue, const Viewport& viewport, Color4B clearColor) {
    ++frame_;
    drawCalls_ = 0;
    if (SDL_GetRendererOutputSize(renderer_, &targetWidth_, &targetHeight_) != 0)
        targetWidth_ = targetHeight_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
    // Untextured geometry (colour layers) blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < queue.batches().size(); ++i)
        drawBatch(queue, i, viewport);
    SDL_RenderSetClipRect(renderer_, nullptr);
    dropUnusedUploads();
    if (scaled_) {
        scaled_->dropUnused(frame_);
        // Enough for a screenful to scale ahead into; not for a screenshot's only frame.
        if (frame_ > 1) scaled_->keepSpareTiles(ScaledPictureCache::tilesFor(targetWidth_, targetHeight_));
    }
    if (turned_) turned_->dropUnused(frame_);
    if (tinted_) tinted_->dropUnused(frame_);
}

void SdlRenderer::drawBatch(const RenderQueue& queue, std::size_t batchIndex, const Viewport& viewport) {
    const RenderQueue::Batch& batch = queue.batches()[batchIndex];
    if (!applyClip(queue.batchClips()[batchIndex], viewport)) return;
    SDL_Texture* texture = nullptr;
    if (batch.texture) {
        texture = textureFor(*batch.texture);
        if (!texture) return;
    }
    vertices_.clear();
    indices_.clear();
    SDL_Texture* drawing = texture; // what the vertices gathered are drawn from
    const Vertex* corners = queue.vertices().data() + batch.firstQuad * 4;
    for (std::size_t q = 0; q < batch.quadCount; ++q) {
        SDL_Vertex quad[4];
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = corners[q * 4 + std::size_t(k)];
            Point pixel = viewport.designToPixel(v.position);
            quad[k] = {{pixel.x, pixel.y},
                       {v.color.r, v.color.g, v.color.b, v.color.a},
                       {v.texCoord.x, v.texCoord.y}};
        }
        // SDL's software renderer draws an axis-aligned quad as a blit, and
        // its blit mirrors a texture stored a quarter turn (atlas frames)
        // instead of turning it. A shift far below a pixel keeps such a quad
        // (v changing along its bottom edge) on the triangle path.
        if (corners[q * 4].texCoord.y != corners[q * 4 + 1].texCoord.y)
            quad[2].position.x += kTurnedQuadShift;
        if (batch.texture && drawScaled(*batch.texture, quad, drawing)) continue;
        if (targetWidth_ > 0 && !keepForTarget(quad, batch.texture)) continue;
        if (!batch.texture && drawFlat(quad)) continue;
        if (batch.texture && drawTintedPart(*batch.texture, quad, drawing)) continue;
        if (batch.texture && drawTurned(*batch.texture, quad, drawing)) continue;
        SDL_Texture* from = batch.texture ? untintedSource(*batch.texture, quad, texture) : texture;
        if (from != drawing) {
            flushGeometry(drawing);
            drawing = from;
        }
        int base = int(vertices_.size());
        vertices_.insert(vertices_.end(), quad, quad + 4);
        // Corners come bottom-left, bottom-right, top-left, top-right.
        for (int index : {0, 1, 2, 2, 1, 3})
            indices_.push_back(base + index);
    }
    flushGeometry(drawing);
}

// False for a quad wholly outside the target. A large one reaching past it
// is cut to it (smaller ones cost SDL little, and stay as they are).
bool SdlRenderer::keepForTarget(SDL_Vertex* quad, const Texture* texture) const {
    float left = quad[0].position.x, right = left, top = quad[0].position.y, bottom = top;
    for (int k = 1; k < 4; ++k) {
        left = std::min(left, quad[k].position.x);
        right = std::max(right, quad[k].position.x);
        top = std::min(top, quad[k].position.y);
        bottom = std::max(bottom, quad[k].position.y);
    }
    if (right <= 0 || bottom <= 0 || left >= float(targetWidth_) || top >= float(targetHeight_)) return false;
    if (!isLarge(double(right - left) * double(bottom - top))) return true;
    return cropToTarget(quad, float(targetWidth_), float(targetHeight_), texture);
}

bool SdlRenderer::isLarge(double area) const {
    return area * double(kSmallestScaledShare) >= double(targetWidth_) * double(targetHeight_);
}

void SdlRenderer::flushGeometry(SDL_Texture* texture) {
    if (!indices_.empty() && SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                                                indices_.data(), int(indices_.size())) == 0)
        ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

// An upright quad drawn at another size than its texels, on a software
// renderer, is drawn from the scaled-picture cache (after the batch's quads
// before it): SDL would scale it through temporary pictures every frame (a
// level's backgrounds, and its ground of a few hundred tiles). A small one
// only untinted (a tinted one of a small texture is drawn from its tinted
// copy). False when it is not such a quad, or the cache cannot help (it
// takes the geometry path then).
bool SdlRenderer::drawScaled(const Texture& texture, const SDL_Vertex* quad, SDL_Texture* batchTexture) {
    if (!scaled_ || !isUprightFacing(quad)) return false;
    const SDL_Vertex &topLeft = quad[2], &bottomRight = quad[1];
    SDL_Rect source = sourceTexels(texture, quad);
    const float wide = bottomRight.position.x - topLeft.position.x,
                high = bottomRight.position.y - topLeft.position.y;
    bool large = isLarge(double(wide) * double(high));
    // A large one at whole pixels, each rounded on its own: the size then
    // stays the same as the camera moves the quad by fractions of a pixel, so
    // the picture scaled for it is found again instead of being scaled anew
    // each frame. A small one where SDL places it, as it looked before.
    SDL_Rect drawn =
        large ? SDL_Rect{int(std::lround(topLeft.position.x)), int(std::lround(topLeft.position.y)),
                         int(std::lround(wide)), int(std::lround(high))}
              : placedAsSdl(quad);
    double area = double(drawn.w) * double(drawn.h);
    if (SDL_RectEmpty(&source) || SDL_RectEmpty(&drawn) || (source.w == drawn.w && source.h == drawn.h) ||
        (!large && !isWhite(quad[0].color)) ||
        area > double(kLargestScaledTargets) * double(targetWidth_) * double(targetHeight_))
        return false;
    Texels texels = texelsOf(texture);
    if (!texels) return false;
    const SDL_Rect target = targetRect();
    if (!SDL_HasIntersection(&drawn, &target)) {
        if (large && isNear(drawn)) scaled_->scaleAhead(texture, texels, source, drawn.w, drawn.h, frame_);
        return true; // nothing of it shows
    }
    const ScaledPictureCache::Scaled& picture =
        scaled_->scaled(texture, texels, source, drawn.w, drawn.h, frame_);
    if (picture.tiles.empty()) return false;
    flushGeometry(batchTexture);
    drawBands(picture, drawn, quad[0].color);
    // Where the quad's own far edges round (or, for a small one, truncate) a
    // pixel further out than its whole-pixel size reaches, that pixel's
    // column or row repeats the picture's last: side-by-side parts (a
    // background's, the ground's tiles) then meet without a gap.
    SDL_Point reach =
        large ? SDL_Point{int(std::lround(bottomRight.position.x)), int(std::lround(bottomRight.position.y))}
              : SDL_Point{int(bottomRight.position.x), int(bottomRight.position.y)};
    drawRoundingEdges(picture, drawn, reach);
    return true;
}

// A large upright quad of one flat colour, on a software renderer, is drawn
// from a tile of that colour (after the batch's quads before it), over the
// rectangle SDL would fill. False when it is not such a quad or the tile
// cannot be made.
bool SdlRenderer::drawFlat(const SDL_Vertex* quad) {
    if (!colourTile_ || !isUpright(quad)) return false;
    SDL_Rect drawn = placedAsSdl(quad), target = targetRect(), shown;
    if (SDL_RectEmpty(&drawn) || !isLarge(double(drawn.w) * double(drawn.h)) ||
        !SDL_IntersectRect(&drawn, &target, &shown))
        return false;
    SDL_Texture* tile = colourTile_->filledWith(quad[0].color);
    if (!tile) return false;
    flushGeometry(nullptr);
    constexpr int kTile = ColourTile::kSize;
    for (int y = shown.y; y < shown.y + shown.h; y += kTile)
        for (int x = shown.x; x < shown.x + shown.w; x += kTile) {
            SDL_Rect to{x, y, std::min(kTile, shown.x + shown.w - x), std::min(kTile, shown.y + shown.h - y)};
            SDL_Rect from{0, 0, to.w, to.h};
            if (SDL_RenderCopy(renderer_, tile, &from, &to) == 0) ++drawCalls_;
        }
    return true;
}

// Whether SDL would scale only what the clip leaves of a quad drawn at
// `drawn`: where the clip cuts it inside the target (beyond the target SDL
// scales the whole quad, then blits what shows).
bool SdlRenderer::clipCutsInside(const SDL_Rect& drawn) const {
    return clip_ && contains(targetRect(), drawn) && !contains(*clip_, drawn);
}

// A tinted upright quad of a texture too large to be tinted whole, on a
// software renderer, is drawn from a tinted picture of the part it shows
// (after the batch's quads before it), untinted, as SDL would draw it from
// the whole texture tinted: SDL's modulated blend is ten times slower than
// its plain one (a touch control's translucent circle cost 0.75 ms at
// 2048x1536). False when it is not such a quad or SDL cannot make it.
bool SdlRenderer::drawTintedPart(const Texture& texture, const SDL_Vertex* quad, SDL_Texture* batchTexture) {
    const SDL_Color& tint = quad[0].color;
    if (!tinted_ || isWhite(tint) || TintedPictureCache::takes(texture) || !isUprightFacing(quad))
        return false;
    SDL_Rect source = sourceTexels(texture, quad), drawn = placedAsSdl(quad);
    bool scaled = source.w != drawn.w || source.h != drawn.h;
    if (SDL_RectEmpty(&source) || SDL_RectEmpty(&drawn) || (scaled && clipCutsInside(drawn))) return false;
    Texels texels = texelsOf(texture);
    if (!texels) return false;
    // SDL's linear scaling reads the texels of the part only.
    SDL_Texture* picture = tinted_->tintedPart(texture, texels, tint, source, frame_);
    if (!picture) return false;
    flushGeometry(batchTexture);
    if (SDL_RenderCopy(renderer_, picture, nullptr, &drawn) == 0) ++drawCalls_;
    return true;
}

// A picture is drawn band by band: clear rows are left out, and opaque
// rows drawn at full alpha are copied over what is below (blending them
// gives the same pixels, slower).
void SdlRenderer::drawBands(const ScaledPictureCache::Scaled& picture, const SDL_Rect& drawn,
                            const SDL_Color& tint) {
    using Band = ScaledPictureCache::Band;
    for (const ScaledPictureCache::Tile& tile : picture.tiles) {
        SDL_SetTextureColorMod(tile.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(tile.texture, tint.a);
        for (const Band& band : tile.bands) {
            if (band.kind == Band::Clear) continue;
            bool covers = band.kind == Band::Opaque && tint.a == 255;
            SDL_SetTextureBlendMode(tile.texture, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect from{0, band.top, tile.area.w, band.height},
                to{drawn.x + tile.area.x, drawn.y + tile.area.y + band.top, tile.area.w, band.height};
            if (SDL_RenderCopy(renderer_, tile.texture, &from, &to) == 0) ++drawCalls_;
        }
    }
}

void SdlRenderer::drawRoundingEdges(const ScaledPictureCache::Scaled& picture, const SDL_Rect& drawn,
                                    SDL_Point reach) {
    int right = drawn.x + drawn.w, bottom = drawn.y + drawn.h;
    for (const ScaledPictureCache::Tile& tile : picture.tiles) {
        const SDL_Rect& area = tile.area;
        SDL_SetTextureBlendMode(tile.texture, SDL_BLENDMODE_BLEND);
        if (reach.x > right && area.x + area.w == drawn.w) {
            SDL_Rect from{area.w - 1, 0, 1, area.h}, to{right, drawn.y + area.y, reach.x - right, area.h};
            if (SDL_RenderCopy(renderer_, tile.texture, &from, &to) == 0) ++drawCalls_;
        }
        if (reach.y > bottom && area.y + area.h == drawn.h) {
            SDL_Rect from{0, area.h - 1, area.w, 1}, to{drawn.x + area.x, bottom, area.w, reach.y - bottom};
            if (SDL_RenderCopy(renderer_, tile.texture, &from, &to) == 0) ++drawCalls_;
        }
        // And the corner between the two, from the picture's corner texel.
        if (reach.x > right && reach.y > bottom && area.x + area.w == drawn.w && area.y + area.h == drawn.h) {
            SDL_Rect from{area.w - 1, area.h - 1, 1, 1}, to{right, bottom, reach.x - right, reach.y - bottom};
            if (SDL_RenderCopy(renderer_, tile.texture, &from, &to) == 0) ++drawCalls_;
        }
    }
}

// Within a quarter of the target's size of it: a part the camera may bring in
// soon. A renderer's first frame (a screenshot's only one) scales nothing
// ahead.
bool SdlRenderer::isNear(const SDL_Rect& drawn) const {
    SDL_Rect around{-targetWidth_ / 4, -targetHeight_ / 4, targetWidth_ * 3 / 2, targetHeight_ * 3 / 2};
    return frame_ > 1 && SDL_HasIntersection(&drawn, &around);
}

// A turned quad on a software renderer is drawn from the turned-picture
// cache (after the batch's quads before it). False when it is not such a
// quad or the cache cannot help (it takes the geometry path then).
bool SdlRenderer::drawTurned(const Texture& texture, const SDL_Vertex* quad, SDL_Texture* batchTexture) {
    if (!turned_ || isUpright(quad)) return false;
    const SDL_Color& tint = quad[0].color;
    for (int k = 1; k < 4; ++k)
        if (std::memcmp(&quad[k].color, &tint, sizeof tint) != 0) return false;
    double largest = double(kLargestScaledTargets) * double(targetWidth_) * double(targetHeight_);
    Texels texels = texelsOf(texture);
    if (!texels) return false;
    std::optional<TurnedPictureCache::Turned> picture =
        turned_->turned(texture, texels, quad, largest, frame_);
    if (!picture) return false;
    flushGeometry(batchTexture);
    SDL_SetTextureColorMod(picture->texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(picture->texture, tint.a);
    if (SDL_RenderCopy(renderer_, picture->texture, nullptr, &picture->target) == 0) ++drawCalls_;
    return true;
}

// The texture to draw `quad` from: for a tinted upright quad on a software
// renderer, its texture tinted beforehand, the quad's colour then made white
// (SDL blends a modulated quad pixel by pixel through a slow path).
SDL_Texture* SdlRenderer::untintedSource(const Texture& texture, SDL_Vertex* quad, SDL_Texture* uploaded) {
    const SDL_Color tint = quad[0].color;
    if (!tinted_ || isWhite(tint) || !isUpright(quad) || !TintedPictureCache::takes(texture)) return uploaded;
    Texels texels = texelsOf(texture);
    if (!texels) return uploaded;
    // The texels under the quad, a texel more each way for the filtering.
    float wide = float(texture.getPixelsWide()), high = float(texture.getPixelsHigh());
    float left = std::min(quad[0].tex_coord.x, quad[1].tex_coord.x) * wide,
          right = std::max(quad[0].tex_coord.x, quad[1].tex_coord.x) * wide,
          top = std::min(quad[0].tex_coord.y, quad[2].tex_coord.y) * high,
          bottom = std::max(quad[0].tex_coord.y, quad[2].tex_coord.y) * high;
    SDL_Rect area{int(std::floor(left)) - 1, int(std::floor(top)) - 1, 0, 0};
    area.w = int(std::ceil(right)) + 1 - area.x;
    area.h = int(std::ceil(bottom)) + 1 - area.y;
    SDL_Texture* tinted = tinted_->tinted(texture, texels, tint, area, frame_);
    if (!tinted) return uploaded;
    for (int k = 0; k < 4; ++k)
        quad[k].color = {255, 255, 255, 255};
    return tinted;
}

// Returns false when the clip leaves nothing to draw.
bool SdlRenderer::applyClip(const RenderQueue::Clip& clip, const Viewport& viewport) {
    clip_.reset();
    if (!clip.enabled) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    Rect pixels = viewport.designToPixel(clip.rect);
    int left = int(std::lround(pixels.getMinX())), top = int(std::lround(pixels.getMinY()));
    int right = int(std::lround(pixels.getMaxX())), bottom = int(std::lround(pixels.getMaxY()));
    if (right <= left || bottom <= top) return false;
    clip_ = SDL_Rect{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &*clip_);
    return true;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    auto found = uploads_.find(texture.getId());
    if (found != uploads_.end()) {
        found->second.lastFrame = frame_;
        return found->second.texture;
    }
    Upload& made = uploads_[texture.getId()];
    made.lastFrame = frame_;
    made.texture = upload(texture, made);
    return made.texture;
}

SDL_Texture* SdlRenderer::upload(const Texture& texture, Upload& into) {
    int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    if (!texture.getData()) {
        log("SdlRenderer: cannot upload texture %s (%dx%d): its pixels were let go",
            texture.getPath().c_str(), width, height);
        return nullptr;
    }
    // Where its texels are read back from the upload, it is a streaming one.
    bool readBack = takesPixels_ && readableUploads_;
    // Texture data is straight RGBA8 in byte order, which RGBA32 names on any endianness.
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                          readBack ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width, height);
    if (uploaded && SDL_UpdateTexture(uploaded, nullptr, texture.getData(), width * 4) != 0) {
        SDL_DestroyTexture(uploaded);
        uploaded = nullptr;
    }
    if (!uploaded) {
        log("SdlRenderer: cannot upload texture %s (%dx%d): %s", texture.getPath().c_str(), width, height,
            SDL_GetError());
        return nullptr;
    }
    SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    if (!takesPixels_) return uploaded;
    void* pixels = nullptr;
    int pitch = 0;
    if (readBack && SDL_LockTexture(uploaded, nullptr, &pixels, &pitch) == 0) {
        into.texels = {static_cast<const std::uint8_t*>(pixels), pitch};
        SDL_UnlockTexture(uploaded);
    }
    if (scaled_ && !into.texels) return uploaded; // its texels are still read from the texture
    into.held = const_cast<Texture*>(&texture);
    into.held->releasePixels();
    return uploaded;
}

Texels SdlRenderer::texelsOf(const Texture& texture) const {
    if (texture.getData()) return {texture.getData(), texture.getPixelsWide() * 4};
    auto found = uploads_.find(texture.getId());
    return found != uploads_.end() ? found->second.texels : Texels{};
}

// One whose texture's pixels it took waits for nobody else to hold that texture.
void SdlRenderer::dropUnusedUploads() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        const Ptr<Texture>& held = it->second.held;
        if (frame_ - it->second.lastFrame > kFramesBeforeUnused && (!held || held->retainCount() == 1)) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
