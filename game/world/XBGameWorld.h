#pragma once

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "vorn/field/XBGameField.h"

class b2Contact;

namespace vorn {

class XBCrystalSparkle;
class XBGhostRace;
class XBHud;
class XBPlayerInput;
class XBScenario;
class XBSmoothFollower;
class XBWumpoController;

// The field that runs one level: the game's script factory, the level's
// start (HUD, hero, scenario, camera, player input), keys, spikes, the enemy
// and blue-crystal filters, the hero's death acted on once, the counters the
// scenario and the HUD read, and sounds played only near the hero.
//
// A level without the hero ("Wumpo"), the scenario ("Scenario"), the HUD
// prefab or the exit house still runs: one log line names what is missing
// and the parts that need it do nothing.
class XBGameWorld : public XBGameField {
  public:
    // Sounds farther than this from the hero are not played (scene units).
    static constexpr float kSoundDistance = 500.0f;
    // The camera look-ahead waits this many frames after the hero turns...
    static constexpr int kTurnDelayFrames = 20;
    // ...unless the hero has run farther than this since (scene units).
    static constexpr int kTurnRunDistance = 100;
    static constexpr float kCamOffsetSpeedMax = 6.0f;
    static constexpr float kCamOffsetAcceleration = 0.3f;
    static constexpr int kNoTurn = INT_MAX;

    static XBGameWorld* create();
    ~XBGameWorld() override;

    virtual float getTimeSpent() const { return timeSpent; }
    virtual int getTotalBlobs() const { return totalBlobs; }
    virtual void setTotalBlobs(int count) { totalBlobs = count; }
    virtual int getBlobsCollected() const { return blobsCollected; }
    // A count that grows is recorded as "blob freed".
    virtual void setBlobsCollected(int count);
    virtual XBWumpoController* getWumpo() const { return wumpo; }
    virtual XBGameObject* getWumpoObject() const { return wumpoObject; }

    void onStart() override;
    // The game's scripts by name (the installed XBWorldParts); the base
    // field's names are not among them.
    XBScriptComponent* createScriptByName(const char* name) override;
    void onEnterFrame(float dt) override;
    void onObjectCreated(XBGameObject* object) override;
    void touchesBegan(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesMoved(const engine::TouchSet& touches, engine::Event* event) override;
    void touchesEnded(const engine::TouchSet& touches, engine::Event* event) override;
    void didAccelerate(const engine::Acceleration& acceleration) override;

    // Contact call-backs of keys and spikes (inside the physics step).
    void onKey(XBGameObject* key, b2Contact* contact);
    void onSpike(XBGameObject* spike, b2Contact* contact);
    // The hero is hurt; at no health left it dies and the level is lost.
    void doWumpoHurt(XBScriptComponent* source);
    // The hero fell below the level.
    void doWumpoOut();
    // The level is lost: the scenario fails it, once.
    void doWumpoLoss();
    void doLevelComplete();
    // Plays the sound when (x, y) is closer than kSoundDistance to the hero.
    bool playSoundDistance(const char* name, int x, int y);

    // What happened in the level, for tools: the world records "blob freed",
    // "key", "hurt" and "loss"; the scenario "complete" and "failed"; other
    // parts their own.
    struct Event {
        int frame;
        std::string name;
    };
    void recordEvent(const char* name);
    const std::vector<Event>& getEvents() const { return events; }
    // Frames the world has run since it was made.
    int getFrame() const { return frame; }

    bool getLevelOver() const { return levelOver; }
    XBScenario* getScenario() const { return scenario; }
    XBPlayerInput* getPlayerInput() const { return playerInput.get(); }
    XBHud* getUiController() const { return uiController; }
    XBCrystalSparkle* getCrystalManager() const { return crystalManager; }
    XBSmoothFollower* getFollower() const { return follower; }
    // The run against the player's best of the current level; null without a hero or a current level.
    XBGhostRace* getGhostRace() const { return ghostRace.get(); }
    int getCamLookAhead() const { return camLookAhead; }
    int getCamOffset() const { return camOffset; }
    int getCamOffsetTarget() const { return camOffsetTarget; }
    float getCamOffsetSpeed() const { return camOffsetSpeed; }
    bool getCamLookRight() const { return camLookRight; }

  protected:
    XBGameWorld();

  private:
    void createInterface();
    void findHero();
    void setUpCamera();
    void findScenario();
    void createFireFlies();
    void createPlayerInput();
    void countBlobs();
    void startGhostRace();
    void stepLookAhead();
    void turnCamera();
    void easeCamOffset();
    void setUpKey(XBGameObject* key);
    void setUpSpike(XBGameObject* spike);
    void setUpEnemy(XBGameObject* enemy);
    // The "GWumpoDies" effect at (x, y) in scene units.
    void showHeroDeath(float x, float y);
    // The object on the contact's other side from self.
    static XBGameObject* otherObject(XBGameObject* self, b2Contact* contact);

    bool levelOver = false;
    XBSmoothFollower* follower = nullptr;
    bool camLookRight = true;
    int turnX = kNoTurn;
    int turnDelay = -1;
    int camOffset = 0;
    float camOffsetSpeed = 0;
    int camOffsetTarget = 0;
    XBCrystalSparkle* crystalManager = nullptr;
    int camLookAhead = 90;
    float timeSpent = 0;
    int totalBlobs = 0;
    int blobsCollected = 0;
    XBScenario* scenario = nullptr;
    // Made at start; goes with the world, before the field's tear-down.
    std::unique_ptr<XBPlayerInput> playerInput;
    std::unique_ptr<XBGhostRace> ghostRace;
    XBHud* uiController = nullptr;
    XBWumpoController* wumpo = nullptr;
    XBGameObject* wumpoObject = nullptr;
    std::vector<Event> events;
    int frame = 0;
};

} // namespace vorn
