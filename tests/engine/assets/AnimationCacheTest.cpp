/*
 * Checks how an Animation keeps its frames and delay, and how the shared AnimationCache files
 * animations by name. The frames are cut from a small picture in memory, so no file is read, and
 * the base fixture empties the cache around each test.
 */
#include "AssetTest.h"
#include "engine/assets/Animation.h"
#include "engine/assets/Texture.h"

using namespace engine;

namespace {

class AnimationCacheTest : public AssetTest {
  protected:
    // Frame i is the 1 × 1 square at x = i, so a count above 4 would reach outside the picture.
    Vector<SpriteFrame> framesOf(std::size_t count) {
        Texture* texture = Texture::create(pictures_, 1);
        Vector<SpriteFrame> frames;
        for (std::size_t i = 0; i < count; ++i)
            frames.pushBack(SpriteFrame::create(texture, Rect(static_cast<float>(i), 0, 1, 1)));
        return frames;
    }
    // 4 × 1 pixels at four bytes each make the 16 bytes.
    Image pictures_{4, 1, std::vector<std::uint8_t>(16, 255)};
};

TEST_F(AnimationCacheTest, AnimationHoldsItsFramesAndDelay) {
    Vector<SpriteFrame> frames = framesOf(3);
    Animation* animation = Animation::create(frames, 0.1f);
    EXPECT_EQ(animation->getFrameCount(), 3u);
    EXPECT_EQ(animation->getFrame(2), frames.at(2));
    // One past the last index gives null.
    EXPECT_EQ(animation->getFrame(3), nullptr);
    EXPECT_FLOAT_EQ(animation->getDuration(), 0.3f);
    animation->addSpriteFrame(frames.at(0));
    EXPECT_EQ(animation->getFrameCount(), 4u);
}

TEST_F(AnimationCacheTest, AddGetReplaceAndRemoveByName) {
    AnimationCache& cache = AnimationCache::shared();
    Animation* first = Animation::create(framesOf(2), 0);
    Animation* second = Animation::create(framesOf(1), 0);
    cache.addAnimation(first, "walk");
    EXPECT_EQ(cache.animationByName("walk"), first);
    EXPECT_EQ(cache.animationByName("run"), nullptr);
    cache.addAnimation(second, "walk");
    EXPECT_EQ(cache.animationByName("walk"), second);
    // Adding under a name in use replaces the entry, so the count stays 1.
    EXPECT_EQ(cache.animationCount(), 1u);
    drain(); // the cache's reference alone keeps the second alive
    EXPECT_EQ(cache.animationByName("walk")->getFrameCount(), 1u);
    cache.removeAnimationByName("walk");
    EXPECT_EQ(cache.animationByName("walk"), nullptr);
}

} // namespace
