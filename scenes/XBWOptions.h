#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Object;
class Scene;
} // namespace engine

namespace vorn {

class XBGameField;
class XBOptionsController;

// The options window over the menu background, so that sound and controls
// can be set outside a level; its "back" returns to the main menu (the
// window's controller then saves the settings).
class XBWOptions : public engine::Layer {
  public:
    static XBWOptions* create();
    static engine::Scene* scene();
    ~XBWOptions() override;

    // The options controller's call-back. The controller is passed along
    // only as the caller; nothing here reads it.
    void onBackButton(engine::Object* controller);
    XBGameField* getField() const { return field; }
    // The window's controller; none when the window is missing.
    XBOptionsController* getController() const { return controller; }

  private:
    XBWOptions();

    void attachController();

    XBGameField* field = nullptr;              // a child of the layer
    XBOptionsController* controller = nullptr; // a script of the window object
    bool leaving = false;
};

} // namespace vorn
