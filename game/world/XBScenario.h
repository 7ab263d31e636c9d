#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ptr.h"
#include "engine/core/Values.h"
#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"
#include "vorn/params/XBPoint.h"

namespace engine {
class ParallaxNode;
}

namespace vorn {

class XBGameWorld;
class XBScreen;

// The rules of a level, on the object with idd "Scenario": the level's
// bounds ("leftTop", "rightBottom", scene units) and par time ("time",
// seconds); the camera bounds; the four-layer parallax background behind the
// level; the input switched on when play begins; the fall out of the level;
// and the exit (the object with idd "end house"), where the level is won with
// every caged blob freed and lost with some still caged. The result goes to
// the HUD.
//
// A level ends once: after the scenario has reached State::Over, doFailed and
// doComplete do nothing.
class XBScenario : public XBScriptClass<XBScenario, XBScriptComponent> {
  public:
    enum State { Start = 0, StartingPlay = 1, Playing = 2, Over = 3 };
    // What the scenario last asked the HUD to show.
    enum class Outcome { Running, Complete, Failed };

    // How far below the level's bottom edge the hero may fall, scene units.
    static constexpr float kFallMargin = 50;
    static constexpr int kParallaxLayers = 4;
    // Horizontal rate of each background layer, farthest first.
    static constexpr float kParallaxRatios[kParallaxLayers] = {0.05f, 0.12f, 0.18f, 0.23f};

    static XBScenario* create();
    ~XBScenario() override;

    // The percentage of the par time that the time spent reaches decides the
    // stars: up to 74 one, up to 89 two, above three. A time that is not
    // above 0 earns three.
    static int starsFor(int parTime, float timeSpent);

    virtual XBPoint* getLeftTop() const { return leftTop.get(); }
    virtual void setLeftTop(XBPoint* point) { leftTop = point; }
    // None when the level file gave no "rightBottom".
    virtual XBPoint* getRightBottom() const { return rightBottom.get(); }
    virtual void setRightBottom(XBPoint* point) { rightBottom = point; }
    virtual engine::String* getbg() const { return bg.get(); }
    virtual void setbg(engine::String* name) { bg = name; }
    virtual bool getWumpoReached() const { return wumpoReached; }
    virtual engine::Point getDoorPos() const { return doorPos; }
    virtual void setDoorPos(engine::Point point) { doorPos = point; }
    virtual int getLevelTime() const { return levelTime; }
    virtual void setLevelTime(int seconds) { levelTime = seconds; }

    void onEnterFrame(float& dt) override;
    void onStart() override;
    // How far the background may travel follows the window's width.
    void onWindowResized() override;
    bool setPropertyByName(const char* name, XBProperty* property) override;

    // StartingPlay enables the input and moves on to Playing at once.
    void setState(int newState);
    int getState() const { return state; }
    // After the choose-controls window: tap zones when tap, else tilt.
    void onChooseControls(bool tap);
    // The exit house's contact callback.
    void onDoor(XBGameObject* house, b2Contact* contact);
    void doComplete();
    void doFailed();
    // The delayed second halves of the two endings.
    void showComplete();
    void showFailed();

    bool isFinished() const { return finished; }
    bool getBlobsMissedShown() const { return blobsMissedShown; }
    Outcome getOutcome() const { return outcome; }
    // The stars handed to the HUD; 0 before the level was completed.
    int getStars() const { return stars; }
    engine::ParallaxNode* getParallax() const { return parallax; }
    float getBgScale() const { return bgScale; }
    float getMaxParallaxX() const { return maxParallaxX; }

  private:
    XBScenario() = default;

    // The exit's contacts come to onDoor.
    void watchExit();
    // Camera bounds from the level's corners, in scene units.
    void setUpBounds();
    // The four parallax layers on the screen's bottom layer.
    void buildBackground();
    void checkFall();
    void scrollBackground();
    // The hero reached the exit with blobs still caged, or with all free.
    void refuseExit(engine::Point door);
    void enterExit(engine::Point door);

    bool finished = false;
    XBGameObject* endHouse = nullptr;
    XBGameWorld* world = nullptr;
    int state = Start;
    XBScreen* screen = nullptr;
    // Held by the screen's bottom layer.
    engine::ParallaxNode* parallax = nullptr;
    float bgScale = 1;
    float maxParallaxX = 0;
    bool blobsMissedShown = false;
    engine::Ptr<XBPoint> leftTop;
    engine::Ptr<XBPoint> rightBottom;
    engine::Ptr<engine::String> bg;
    bool wumpoReached = false;
    engine::Point doorPos;
    int levelTime = 1;
    Outcome outcome = Outcome::Running;
    int stars = 0;
};

} // namespace vorn
