/*
 * Builds a node around one texture and turns away children that could not share it. Both factories
 * end in createWithTexture, so a batch they return holds a texture, which addChild relies on when
 * it compares and logs.
 */
#include "engine/scene/SpriteBatchNode.h"

#include "engine/assets/Texture.h"
#include "engine/assets/TextureCache.h"
#include "engine/core/Log.h"
#include "engine/scene/Sprite.h"

namespace engine {

SpriteBatchNode* SpriteBatchNode::create(const std::string& imageFile) {
    Texture* texture = TextureCache::shared().addImage(imageFile);
    return texture ? createWithTexture(texture) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    SpriteBatchNode* batch = autoreleased(new SpriteBatchNode());
    batch->texture_ = texture;
    return batch;
}

void SpriteBatchNode::addChild(Node* child, int z, int tag) {
    auto* sprite = dynamic_cast<Sprite*>(child);
    // A null child passes both checks and is left to Node::addChild to deal with.
    if (child && !sprite) {
        log("SpriteBatchNode: only sprites can be added to a sprite batch node");
        return;
    }
    if (sprite && sprite->getTexture() != texture_.get()) {
        log("SpriteBatchNode: a sprite of another texture cannot be added to a sprite batch node of %s",
            texture_->getPath().c_str());
        return;
    }
    Node::addChild(child, z, tag);
}

SpriteBatchNode::~SpriteBatchNode() = default;

} // namespace engine
