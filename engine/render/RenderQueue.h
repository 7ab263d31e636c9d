#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Geometry.h"

namespace engine {

class Texture;

// One corner of a textured quad, in design points (world space).
struct Vertex {
    Point position;
    Point texCoord; // normalised 0..1 over the texture's pixels; ignored without a texture
    Color4B color;  // tint and opacity; alpha 0..255
};

// What one frame draws, in drawing order: nodes append quads while the tree
// is visited, and a backend turns the list into draw calls. Consecutive quads
// of one texture (or of no texture: flat colour) form one batch, one call.
// Plain data, so drawing can be checked without a renderer.
class RenderQueue {
  public:
    struct Batch {
        const Texture* texture; // nullptr: untextured (colour layers)
        std::size_t firstQuad;
        std::size_t quadCount;
    };
    struct Clip {
        bool enabled;
        Rect rect; // world space, design points
    };

    // Corners in the order bottom-left, bottom-right, top-left, top-right.
    void addQuad(const Texture* texture, const Vertex corners[4]);

    // Scissor for the quads that follow (scroll views); nesting intersects.
    void pushClip(const Rect& worldRect);
    void popClip();

    void clear();

    const std::vector<Vertex>& vertices() const { return vertices_; } // 4 per quad
    const std::vector<Batch>& batches() const { return batches_; }
    std::size_t quadCount() const { return vertices_.size() / 4; }
    // The clip in force for each batch (batches split where the clip changes).
    const std::vector<Clip>& batchClips() const { return batchClips_; }

  private:
    Clip currentClip() const;

    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
    std::vector<Clip> batchClips_;
    std::vector<Rect> clipStack_;
    bool clipChanged_ = false;
};

} // namespace engine
