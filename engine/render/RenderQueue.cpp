/*
 * Collects quads as a flat vertex list and groups neighbours into batches that share a texture and
 * a clip. Pushing or popping a clip only raises a flag; the next quad then opens a new batch and
 * records the clip in force, which keeps batches_ and batchClips_ the same length.
 */
#include "engine/render/RenderQueue.h"

#include <algorithm>

namespace engine {

void RenderQueue::addQuad(const Texture* texture, const Vertex corners[4]) {
    // Taken before the vertices are appended, since quadCount() is derived from them.
    std::size_t quad = quadCount();
    bool extendsLast = !batches_.empty() && !clipChanged_ && batches_.back().texture == texture;
    if (extendsLast) {
        ++batches_.back().quadCount;
    } else {
        batches_.push_back({texture, quad, 1});
        batchClips_.push_back(currentClip());
        clipChanged_ = false;
    }
    vertices_.insert(vertices_.end(), corners, corners + 4);
}

void RenderQueue::pushClip(const Rect& worldRect) {
    Rect clip = worldRect;
    if (!clipStack_.empty()) {
        const Rect& outer = clipStack_.back();
        float minX = std::max(outer.getMinX(), clip.getMinX());
        float minY = std::max(outer.getMinY(), clip.getMinY());
        float maxX = std::min(outer.getMaxX(), clip.getMaxX());
        float maxY = std::min(outer.getMaxY(), clip.getMaxY());
        // Disjoint clips give an empty rectangle, not a negative one: 0..100 with 120..150 yields
        // width max(0, 100 - 120) = 0.
        clip = Rect(minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY));
    }
    clipStack_.push_back(clip);
    clipChanged_ = true;
}

void RenderQueue::popClip() {
    if (clipStack_.empty()) return;
    clipStack_.pop_back();
    clipChanged_ = true;
}

void RenderQueue::clear() {
    vertices_.clear();
    batches_.clear();
    batchClips_.clear();
    clipStack_.clear();
    clipChanged_ = false;
}

RenderQueue::Clip RenderQueue::currentClip() const {
    if (clipStack_.empty()) return {false, {}};
    return {true, clipStack_.back()};
}

} // namespace engine
