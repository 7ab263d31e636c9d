#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/assets/Texture.h"
#include "engine/core/Color.h"
#include "engine/core/Ptr.h"
#include "engine/render/ColourTile.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/ScaledPictureCache.h"
#include "engine/render/Texels.h"
#include "engine/render/TintedPictureCache.h"
#include "engine/render/TurnedPictureCache.h"
#include "engine/render/Viewport.h"

namespace engine {

// Turns a frame's render queue into SDL_Renderer calls: one
// SDL_RenderGeometry per batch, with the batch's clip as the clip rectangle.
// The same code serves the window's renderer and the offscreen software one.
//
// Textures are uploaded on first use and kept by their id (unique for the
// process). An upload that is not drawn for a while is let go, so textures
// the game has dropped do not pile up; drawing one again uploads it again.
// A renderer that takes the textures' pixels (the window's, the only one
// drawing them) frees them once uploaded and reads its own copy where it
// needs texels; such an upload stays while anything else holds its texture.
class SdlRenderer {
  public:
    static constexpr unsigned kFramesBeforeUnused = 600;
    // Scaled quads up to twice the target come from scaled pictures; large
    // ones (at least a sixteenth of it), tinted too, are cut to the target
    // and scaled ahead.
    static constexpr long long kSmallestScaledShare = 16, kLargestScaledTargets = 2;

    // `renderer` is not owned and must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // From now on, frees each texture's pixels once it is uploaded.
    void takeTexturePixels() { takesPixels_ = true; }

    // Clears the target and draws the queue; the caller presents.
    void drawFrame(const RenderQueue& queue, const Viewport& viewport, Color4B clearColor = {0, 0, 0, 255});

    std::size_t lastDrawCalls() const { return drawCalls_; }
    std::size_t uploadedTextureCount() const { return uploads_.size(); }
    std::size_t scaledPictureCount() const { return scaled_ ? scaled_->size() : 0; }
    std::size_t tintedPictureCount() const { return tinted_ ? tinted_->size() : 0; }
    SDL_Renderer* sdlRenderer() const { return renderer_; }

  private:
    struct Upload {
        SDL_Texture* texture; // nullptr: the upload failed (logged once)
        unsigned long lastFrame;
        Ptr<Texture> held; // the texture whose pixels it took
        Texels texels;     // its texels, where the upload's are readable
    };

    SDL_Texture* textureFor(const Texture& texture);
    SDL_Texture* upload(const Texture& texture, Upload& into);
    Texels texelsOf(const Texture& texture) const;
    void drawBatch(const RenderQueue& queue, std::size_t batchIndex, const Viewport& viewport);
    bool drawScaled(const Texture& texture, const SDL_Vertex* quad, SDL_Texture* batchTexture);
    void drawBands(const ScaledPictureCache::Scaled& picture, const SDL_Rect& drawn, const SDL_Color& tint);
    void drawRoundingEdges(const ScaledPictureCache::Scaled& picture, const SDL_Rect& drawn, SDL_Point reach);
    bool isNear(const SDL_Rect& drawn) const;
    bool drawFlat(const SDL_Vertex* quad);
    bool drawTintedPart(const Texture& texture, const SDL_Vertex* quad, SDL_Texture* batchTexture);
    bool clipCutsInside(const SDL_Rect& drawn) const;
    bool drawTurned(const Texture& texture, const SDL_Vertex* quad, SDL_Texture* batchTexture);
    SDL_Texture* untintedSource(const Texture& texture, SDL_Vertex* quad, SDL_Texture* uploaded);
    void flushGeometry(SDL_Texture* texture);
    bool keepForTarget(SDL_Vertex* quad, const Texture* texture) const;
    // At least a sixteenth of the target.
    bool isLarge(double area) const;
    // The target's pixels, this frame.
    SDL_Rect targetRect() const { return {0, 0, targetWidth_, targetHeight_}; }
    bool applyClip(const RenderQueue::Clip& clip, const Viewport& viewport);
    void dropUnusedUploads();

    SDL_Renderer* renderer_;
    bool takesPixels_ = false;
    // Whether an upload's locked pixels are its texels (a software renderer's are).
    bool readableUploads_ = false;
    std::unordered_map<std::uint64_t, Upload> uploads_;
    std::unique_ptr<ScaledPictureCache> scaled_; // software renderers only
    std::unique_ptr<TurnedPictureCache> turned_; // software renderers only
    std::unique_ptr<TintedPictureCache> tinted_; // software renderers only
    std::unique_ptr<ColourTile> colourTile_;     // software renderers only
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::size_t drawCalls_ = 0;
    int targetWidth_ = 0, targetHeight_ = 0; // pixels, this frame
    std::optional<SDL_Rect> clip_;           // the batch's, in pixels
    unsigned long frame_ = 0;
};

} // namespace engine
