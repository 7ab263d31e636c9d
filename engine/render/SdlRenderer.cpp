#include "engine/render/SdlRenderer.h"

#include <cmath>

#include "engine/assets/Texture.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kTurnedQuadShift = 1.0f / 64; // pixels
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer) : renderer_(renderer) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [id, upload] : uploads_)
        if (upload.texture) SDL_DestroyTexture(upload.texture);
}

void SdlRenderer::drawFrame(const RenderQueue& queue, const Viewport& viewport, Color4B clearColor) {
    ++frame_;
    drawCalls_ = 0;
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    SDL_RenderClear(renderer_);
    // Untextured geometry (colour layers) blends with the draw blend mode.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (std::size_t i = 0; i < queue.batches().size(); ++i)
        drawBatch(queue, i, viewport);
    SDL_RenderSetClipRect(renderer_, nullptr);
    dropUnusedUploads();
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
    const Vertex* corners = queue.vertices().data() + batch.firstQuad * 4;
    for (std::size_t q = 0; q < batch.quadCount; ++q) {
        int base = int(vertices_.size());
        for (int k = 0; k < 4; ++k) {
            const Vertex& v = corners[q * 4 + std::size_t(k)];
            Point pixel = viewport.designToPixel(v.position);
            vertices_.push_back({{pixel.x, pixel.y},
                                 {v.color.r, v.color.g, v.color.b, v.color.a},
                                 {v.texCoord.x, v.texCoord.y}});
        }
        // SDL's software renderer draws an axis-aligned quad as a blit, and
        // its blit mirrors a texture stored a quarter turn (atlas frames)
        // instead of turning it. A shift far below a pixel keeps such a quad
        // (v changing along its bottom edge) on the triangle path.
        if (corners[q * 4].texCoord.y != corners[q * 4 + 1].texCoord.y)
            vertices_[std::size_t(base) + 2].position.x += kTurnedQuadShift;
        // Corners come bottom-left, bottom-right, top-left, top-right.
        for (int index : {0, 1, 2, 2, 1, 3})
            indices_.push_back(base + index);
    }
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                           int(indices_.size())) == 0) {
        ++drawCalls_;
    }
}

// Returns false when the clip leaves nothing to draw.
bool SdlRenderer::applyClip(const RenderQueue::Clip& clip, const Viewport& viewport) {
    if (!clip.enabled) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return true;
    }
    Rect pixels = viewport.designToPixel(clip.rect);
    int left = int(std::lround(pixels.getMinX())), top = int(std::lround(pixels.getMinY()));
    int right = int(std::lround(pixels.getMaxX())), bottom = int(std::lround(pixels.getMaxY()));
    if (right <= left || bottom <= top) return false;
    SDL_Rect rect{left, top, right - left, bottom - top};
    SDL_RenderSetClipRect(renderer_, &rect);
    return true;
}

SDL_Texture* SdlRenderer::textureFor(const Texture& texture) {
    auto found = uploads_.find(texture.getId());
    if (found != uploads_.end()) {
        found->second.lastFrame = frame_;
        return found->second.texture;
    }
    int width = texture.getPixelsWide(), height = texture.getPixelsHigh();
    // Texture data is straight RGBA8 in byte order, which RGBA32 names on any endianness.
    SDL_Texture* uploaded =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
    if (uploaded && SDL_UpdateTexture(uploaded, nullptr, texture.getData(), width * 4) != 0) {
        SDL_DestroyTexture(uploaded);
        uploaded = nullptr;
    }
    if (uploaded) {
        SDL_SetTextureBlendMode(uploaded, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(uploaded, SDL_ScaleModeLinear);
    } else {
        log("SdlRenderer: cannot upload texture %s (%dx%d): %s", texture.getPath().c_str(), width, height,
            SDL_GetError());
    }
    uploads_[texture.getId()] = {uploaded, frame_};
    return uploaded;
}

void SdlRenderer::dropUnusedUploads() {
    for (auto it = uploads_.begin(); it != uploads_.end();) {
        if (frame_ - it->second.lastFrame > kFramesBeforeUnused) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = uploads_.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine
