#pragma once

#include <string>

#include "engine/core/Ptr.h"
#include "engine/scene/Node.h"

namespace engine {

class Texture;

// A node over one texture whose children are sprites of that texture, so
// they draw as one run of quads (one draw call). A child that is not a
// sprite, or shows another texture, is logged and not added.
class SpriteBatchNode : public Node {
  public:
    // nullptr (logged) when the image cannot be loaded.
    static SpriteBatchNode* create(const std::string& imageFile);
    static SpriteBatchNode* createWithTexture(Texture* texture);

    Texture* getTexture() const { return texture_.get(); }

    using Node::addChild;
    void addChild(Node* child, int z, int tag) override;

    ~SpriteBatchNode() override;

  protected:
    SpriteBatchNode() = default;

  private:
    Ptr<Texture> texture_;
};

} // namespace engine
