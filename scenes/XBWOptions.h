#pragma once

#include "scenes/XBWLayer.h"

namespace engine {
class Object;
class Scene;
class Sprite;
} // namespace engine

namespace vorn {

class XBGameField;
class XBGameObject;
class XBOptionsController;

// The options window over the menu background, so that sound and controls
// can be set outside a level; its "back" returns to the main menu (the
// window's controller then saves the settings).
class XBWOptions : public XBWLayer {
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
    // The window stays centred across the window's width.
    void layOut() override;

    XBGameField* field = nullptr;              // a child of the layer
    XBOptionsController* controller = nullptr; // a script of the window object
    XBGameObject* window = nullptr;            // an object of the field
    engine::Sprite* background = nullptr;      // a child of the layer
    bool leaving = false;
};

} // namespace vorn
