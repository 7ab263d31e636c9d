/*
 * Drives a screen through camera requests, bounds, zoom, view size and frames, then reads back
 * where the camera and the layers ended up. A request is kept as asked in camX and camY, while
 * realCamX and realCamY give it scaled to display points and clamped to limits drawn from the
 * bounds and half the view. The game layer is then shifted so that this real centre sits mid view.
 * Later tests check which layer a display joins and that the top layer stays put when the camera
 * moves.
 */
#include "ScreenTest.h"

using vorn::XBScreen;

namespace {

using CameraTest = ScreenTest;

// One camera request with the bounds it is held to. Bounds and request are in scene units, the
// expected centre in display points, so at scale 0.5 a right bound of 2000 counts as 1000.
struct ClampCase {
    const char* name;
    float worldScale;
    // The y axis points up, so top is the larger value.
    float left, top, right, bottom;
    float askX, askY;
    float realX, realY;
};

TEST_F(CameraTest, CameraCentreIsClampedToTheBounds) {
    // The view is 480 x 320, so the centre stays 240 from the sides and 160 from top and bottom:
    // bounds of 1000 allow x 240 to 760 and y 160 to 840. In the inverted rows 600 x 0.675 = 405,
    // and 405 - 240 gives maxX 165. The middle of 240 and 165 is 202.5; a request of 290 scales to
    // 195.75 and takes 240, one of 320 scales to 216 and takes 165.
    const ClampCase cases[] = {
        {"left edge", 1, 0, 1000, 1000, 0, 100, 500, 240, 500},
        {"right edge", 1, 0, 1000, 1000, 0, 900, 500, 760, 500},
        {"inside", 1, 0, 1000, 1000, 0, 500, 500, 500, 500},
        {"bottom edge", 1, 0, 1000, 1000, 0, 500, 10, 500, 160},
        {"top edge", 1, 0, 1000, 1000, 0, 500, 990, 500, 840},
        {"scaled", 0.5f, 0, 2000, 2000, 0, 100, 3900, 240, 840},
        // Narrower than the view: held on the left, free to the right up to 10000.
        {"narrow, left", 1, 0, 1000, 300, 0, 0, 500, 240, 500},
        {"narrow, right", 1, 0, 1000, 300, 0, 5000, 500, 5000, 500},
        {"narrow, far right", 1, 0, 1000, 300, 0, 20000, 500, 10000, 500},
        // Lower than the view: held at the bottom, no upper limit.
        {"low, bottom", 1, 0, 200, 1000, 0, 500, 0, 500, 160},
        {"low, high up", 1, 0, 200, 1000, 0, 500, 100000, 500, 100000},
        // Wide enough in scene units, narrower in display points: the range
        // is inverted (minX 240, maxX 165) and the camera takes maxX past the
        // middle of it, minX before.
        {"inverted, below", 0.675f, 0, 1000, 600, 0, 100, 500, 240, 337.5f},
        {"inverted, before the middle", 0.675f, 0, 1000, 600, 0, 290, 500, 240, 337.5f},
        {"inverted, past the middle", 0.675f, 0, 1000, 600, 0, 320, 500, 165, 337.5f},
        {"inverted, above", 0.675f, 0, 1000, 600, 0, 500, 500, 165, 337.5f},
    };
    for (const ClampCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One screen serves every row, so scale, bounds and camera are all set anew each time.
        useWorldScale(c.worldScale);
        screen->setBounds(c.left, c.top, c.right, c.bottom);
        screen->setCam(c.askX, c.askY);
        // The request reads back unscaled and unclamped, even when the real centre differs.
        EXPECT_FLOAT_EQ(screen->camX(), c.askX);
        EXPECT_FLOAT_EQ(screen->camY(), c.askY);
        EXPECT_FLOAT_EQ(screen->realCamX(), c.realX);
        EXPECT_FLOAT_EQ(screen->realCamY(), c.realY);
    }
}

TEST_F(CameraTest, BoundsAreGivenLeftTopRightBottom) {
    screen->setBounds(0, 600, 1000, 0);
    EXPECT_EQ(screen->getBounds().left, 0);
    EXPECT_EQ(screen->getBounds().right, 1000);
    EXPECT_EQ(screen->getBounds().top, 600);
    EXPECT_EQ(screen->getBounds().bottom, 0);
    const XBScreen::MinMax& limits = screen->getminMax();
    EXPECT_FLOAT_EQ(limits.minX, 240);
    EXPECT_FLOAT_EQ(limits.maxX, 760);
    // 600 - 160 = 440; the lower limit is half the view above the bottom.
    EXPECT_FLOAT_EQ(limits.maxY, 440);
    EXPECT_FLOAT_EQ(limits.minY, 160);
}

TEST_F(CameraTest, GameLayerPutsTheCameraMidViewAndOnlyMovesForMoreThanATolerance) {
    screen->setBounds(0, 1000, 1000, 0);
    screen->setCam(500, 400);
    // Half the view minus the camera: 240 - 500 = -260, and 160 - 400 = -240 for y.
    EXPECT_FLOAT_EQ(screen->getGameLayer()->getPositionX(), -260);
    EXPECT_FLOAT_EQ(screen->getGameLayer()->getPositionY(), -240);
    // A move of 0.03 is too small to shift the layer.
    screen->setCam(500.03f, 400);
    EXPECT_FLOAT_EQ(screen->getGameLayer()->getPositionX(), -260);
    // The move is measured from the place last applied, 500, not from the ignored 500.03. Once the
    // layer moves it takes both axes, so the 0.03 in y comes along.
    screen->setCam(500.05f, 400.03f);
    EXPECT_FLOAT_EQ(screen->getGameLayer()->getPositionX(), -260.05f);
    EXPECT_FLOAT_EQ(screen->getGameLayer()->getPositionY(), -240.03f);
    EXPECT_FLOAT_EQ(screen->getViewLeft(), 260.05f);
    EXPECT_FLOAT_EQ(screen->getViewRight(), 740.05f);
    EXPECT_NEAR(screen->getViewTop(), 560.03f, 1e-3);
    EXPECT_NEAR(screen->getViewBottom(), 240.03f, 1e-3);
}

TEST_F(CameraTest, ZoomedCameraStaysMidView) {
    screen->setBounds(0, 1000, 1000, 0);
    screen->setCam(100, 500);
    // The camera was set before the zoom, so the zoom has to clamp it again: half of 240 is 120,
    // and the request of 100 is raised to that.
    screen->setZoom(2);
    EXPECT_FLOAT_EQ(screen->getGameLayer()->getScale(), 2);
    EXPECT_FLOAT_EQ(screen->realCamX(), 120); // a zoomed view is 240 wide
    engine::Point seen =
        screen->getGameLayer()->convertToWorldSpace({screen->realCamX(), screen->realCamY()});
    // The real centre must still show at the middle of the 480 x 320 window.
    EXPECT_NEAR(seen.x, 240, 1e-3);
    EXPECT_NEAR(seen.y, 160, 1e-3);
}

TEST_F(CameraTest, ViewSizeChangesTheLimits) {
    screen->setBounds(0, 1000, 1000, 0);
    screen->setView(200, 100);
    screen->setCam(0, 0);
    // Half of the 200 x 100 view, as the request lies in the corner of the bounds.
    EXPECT_FLOAT_EQ(screen->realCamX(), 100);
    EXPECT_FLOAT_EQ(screen->realCamY(), 50);
}

TEST_F(CameraTest, FollowsTheObjectDirectlyUntilUnfollowed) {
    screen->setBounds(0, 1000, 1000, 0);
    engine::Ptr<vorn::XBGameObject> hero = vorn::XBGameObject::create();
    hero->setPosition(300, 400);
    // With nothing followed, a frame leaves the camera where it was.
    screen->onEnterFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(screen->camX(), 0);
    screen->follow(hero);
    EXPECT_TRUE(screen->isFollowing());
    screen->onEnterFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(screen->camX(), 300);
    EXPECT_FLOAT_EQ(screen->camY(), 400);
    screen->unfollow();
    hero->setPosition(600, 400);
    screen->onEnterFrame(1.0f / 60);
    // The hero has gone on to 600, but the camera stays at the last followed place.
    EXPECT_FLOAT_EQ(screen->camX(), 300);
}

TEST_F(CameraTest, FieldFrameEndsWithTheCamera) {
    screen->setBounds(0, 1000, 1000, 0);
    engine::Ptr<vorn::XBGameObject> hero = vorn::XBGameObject::create();
    hero->setPosition(700, 300);
    screen->follow(hero);
    // Only the field gets the frame here; it must pass it on to the screen. 700 lies inside the
    // limits of 240 to 760, so no clamping hides the result.
    field->onEnterFrame(1.0f / 60);
    EXPECT_FLOAT_EQ(screen->realCamX(), 700);
}

// --- Layers ---

TEST_F(CameraTest, DisplaysGoToTheLayerTheirValueSelects) {
    engine::Ptr<vorn::XBGameObject> hud = objectWithDisplay(XBScreen::kTopLayer);
    engine::Ptr<vorn::XBGameObject> sky = objectWithDisplay(XBScreen::kBottomLayer);
    engine::Ptr<vorn::XBGameObject> front = objectWithDisplay(5);
    engine::Ptr<vorn::XBGameObject> back = objectWithDisplay(2);
    // The front object is added before the back one, so the child order checked below must come
    // from the layer value, not from the order of adding.
    for (vorn::XBGameObject* object : {hud.get(), sky.get(), front.get(), back.get()})
        screen->xAddObject(object);
    EXPECT_EQ(hud->getMDisplay()->getParent(), screen->getTopLayer());
    EXPECT_EQ(hud->getMDisplay()->getZOrder(), 1);
    EXPECT_EQ(sky->getMDisplay()->getParent(), screen->getBottomLayer());
    EXPECT_EQ(front->getMDisplay()->getParent(), screen->getGameLayer());
    EXPECT_EQ(front->getMDisplay()->getZOrder(), 5);
    // Drawn in child order: layer 2 first, layer 5 above it.
    const auto& order = screen->getGameLayer()->getChildren();
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order.front(), back->getMDisplay());
    EXPECT_EQ(order.back(), front->getMDisplay());

    screen->xRemoveObject(front);
    EXPECT_EQ(front->getMDisplay()->getParent(), nullptr);
}

TEST_F(CameraTest, OnlyTheGameLayerMovesWithTheCamera) {
    engine::Ptr<vorn::XBGameObject> hud = objectWithDisplay(XBScreen::kTopLayer);
    engine::Ptr<vorn::XBGameObject> crate = objectWithDisplay(5);
    screen->xAddObject(hud);
    screen->xAddObject(crate);
    hud->getMDisplay()->setPosition(20, 20);
    crate->getMDisplay()->setPosition(300, 200);
    screen->setBounds(0, 1000, 2000, 0);
    // Both camera places lie within the limits, 240 to 1760 and 160 to 840, so the full 600 and
    // 300 show up in the crate's shift.
    screen->setCam(240, 160);
    engine::Point hudBefore = hud->getMDisplay()->convertToWorldSpace({});
    engine::Point crateBefore = crate->getMDisplay()->convertToWorldSpace({});
    screen->setCam(840, 460);
    engine::Point hudAfter = hud->getMDisplay()->convertToWorldSpace({});
    engine::Point crateAfter = crate->getMDisplay()->convertToWorldSpace({});
    EXPECT_EQ(hudAfter, hudBefore);
    EXPECT_FLOAT_EQ(crateAfter.x, crateBefore.x - 600);
    EXPECT_FLOAT_EQ(crateAfter.y, crateBefore.y - 300);
}

TEST_F(CameraTest, ObjectWithoutADisplayIsNotAdded) {
    engine::Ptr<vorn::XBGameObject> bare = vorn::XBGameObject::create();
    engine::LogCapture log;
    screen->xAddObject(bare);
    screen->xRemoveObject(bare);
    // Adding and removing together leave one log line.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(screen->getGameLayer()->getChildren().empty());
}

} // namespace
