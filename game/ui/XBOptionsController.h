#pragma once

#include <functional>
#include <type_traits>

#include "vorn/objects/XBScriptClass.h"
#include "vorn/objects/XBScriptComponent.h"

namespace vorn {

class XBButton;
class XBGameObject;

// The script of the options window ("game options", "game options-ipad"):
// "sound" mutes or unmutes music and effects together, "controls" switches
// between tap (0) and tilt controls, "ghosts" shows or hides the ghost of the
// best run in levels, "music volume" and "fx volume" step their channel's
// volume up, from full round to silent, "back" calls the owner's call-back
// and then saves the settings. The in-game choose-controls window and the
// options scene both use it.
//
// Button pictures: "sound" frame 0 while effects are audible, 1 while muted;
// "controls" frame 0 for tap controls, 1 for tilt; "ghosts" frame 0 while
// ghosts are shown, 1 while hidden; "music volume" and "fx volume" frame N
// for volume step N (0 to XBGameManager::kVolumeSteps).
class XBOptionsController : public XBScriptClass<XBOptionsController, XBScriptComponent> {
  public:
    using Callback = std::function<void(XBOptionsController* options)>;

    static XBOptionsController* create();
    ~XBOptionsController() override;

    // Finds its buttons among the window's sub-objects
    // and wires them; a missing one is a log line and the rest still work.
    void onStart() override;

    // What "back" calls; replaces an earlier one. The target is not held.
    void setCallback(Callback newCallback) { callback = std::move(newCallback); }
    template <class T, class Arg> void setCallback(void (T::*selector)(Arg*), T* target) {
        static_assert(std::is_convertible_v<XBOptionsController*, Arg*>,
                      "the call-back takes the controller");
        callback = [selector, target](XBOptionsController* options) {
            (target->*selector)(static_cast<Arg*>(options));
        };
    }
    bool hasCallback() const { return static_cast<bool>(callback); }

    void onSoundBut(XBGameObject* button);
    void onTouchBut(XBGameObject* button);
    void onGhostsBut(XBGameObject* button);
    void onMusicVolumeBut(XBGameObject* button);
    void onFxVolumeBut(XBGameObject* button);
    // Without a call-back nothing happens (the window neither closes nor saves).
    void onBackBut(XBGameObject* button);

    XBButton* getSoundButton() const { return soundButton; }
    XBButton* getControlsButton() const { return controlsButton; }
    XBButton* getGhostsButton() const { return ghostsButton; }
    XBButton* getMusicVolumeButton() const { return musicVolumeButton; }
    XBButton* getFxVolumeButton() const { return fxVolumeButton; }

  private:
    XBOptionsController() = default;

    void showSoundFrame();
    void showControlsFrame();
    void showGhostsFrame();
    void showVolumeFrames();

    // Not held: sub-objects of the window this script lives on.

    Callback callback;
    XBButton* soundButton = nullptr;
    XBButton* controlsButton = nullptr;
    XBButton* ghostsButton = nullptr;
    XBButton* musicVolumeButton = nullptr;
    XBButton* fxVolumeButton = nullptr;
};

} // namespace vorn
