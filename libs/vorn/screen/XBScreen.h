#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/scene/Layer.h"
#include "vorn/screen/XBScreenFollower.h"

namespace vorn {

class XBGameField;
class XBGameObject;

// A field's camera: three child layers, each object display put into the one
// its layer value selects, and a camera centre kept inside the level bounds.
// Layer -1 is the fixed top layer (interface), -3 the fixed bottom layer; any
// other value goes on the scrolling game layer with the value as its z order.
// Only the game layer moves with the camera.
//
// The camera is asked for in scene units (`cam`); the clamped centre
// (`realCam`) is in display points, scene units times the field's world scale.
class XBScreen : public engine::Layer {
  public:
    static constexpr int kTopLayer = -1;
    static constexpr int kBottomLayer = -3;

    // Clamp limits of the camera centre, display points.
    struct MinMax {
        float minX = 0, maxX = 0, maxY = 0, minY = 0;
    };
    // Level bounds, scene units.
    struct Bounds {
        float left = 0, right = 0, top = 0, bottom = 0;
    };

    static XBScreen* create();
    ~XBScreen() override;

    virtual const MinMax& getminMax() const { return minMax; }

    // Takes the field's world scale; the field's visible origin places the
    // game layer.
    void setField(XBGameField* field);
    XBGameField* getField() const { return field; }

    // Note the order: left, top, right, bottom.
    void setBounds(float left, float top, float right, float bottom);
    const Bounds& getBounds() const { return bounds; }
    void setView(float width, float height);
    float getViewWidth() const { return viewWidth; }
    float getViewHeight() const { return viewHeight; }
    void setZoom(float zoom);
    float getZoom() const { return zoom; }
    // Scene units to display points: the field's world scale.
    float getFieldScale() const { return fieldScale; }

    // Asks for the camera centre at (x, y) in scene units; it is clamped to
    // the bounds and the game layer moved to match.
    void setCam(float x, float y);
    float camX() const { return cam.x; }
    float camY() const { return cam.y; }
    float realCamX() const { return realCam.x; }
    float realCamY() const { return realCam.y; }
    // The edges of the view around the clamped camera, display points.
    float getViewLeft() const { return realCam.x - viewWidth / 2; }
    float getViewRight() const { return realCam.x + viewWidth / 2; }
    float getViewTop() const { return realCam.y + viewHeight / 2; }
    float getViewBottom() const { return realCam.y - viewHeight / 2; }

    // Through the follower when there is one. The camera follows from the
    // next onEnterFrame on.
    void follow(XBGameObject* object);
    // The camera stays where it is.
    void unfollow() { following = false; }
    bool isFollowing() const { return following; }
    XBGameObject* getFollowed() const { return followed.get(); }
    void setFollower(XBScreenFollower* newFollower);
    XBScreenFollower* getFollower() const { return follower.get(); }

    // The object must have a display.
    void xAddObject(XBGameObject* object);
    // Takes the object's display, if any, out of whatever node holds it.
    void xRemoveObject(XBGameObject* object);
    // The end of the field's frame: the camera follows its target.
    void onEnterFrame(float dt);

    engine::Layer* getGameLayer() const { return gameLayer.get(); }
    engine::Layer* getTopLayer() const { return topLayer.get(); }
    engine::Layer* getBottomLayer() const { return bottomLayer.get(); }

  private:
    XBScreen();

    void calculateMinMax();
    float clampX(float x) const;
    float clampY(float y) const;
    // Moves the game layer so that the clamped camera is mid-view.
    void updateCam();

    bool following = false;
    engine::Point realCam;
    engine::Point cam;
    float viewWidth = 0;
    float viewHeight = 0;
    float zoom = 1;
    float fieldScale = 1;
    XBGameField* field = nullptr;
    // Held, so a followed object deleted from its field stays valid.
    engine::Ptr<XBGameObject> followed;
    Bounds bounds;
    engine::Ptr<engine::Layer> gameLayer;
    engine::Ptr<engine::Layer> topLayer;
    engine::Ptr<engine::Layer> bottomLayer;
    MinMax minMax;
    engine::Ptr<XBScreenFollower> follower;
};

} // namespace vorn
