#pragma once

#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}

namespace vorn {

class XBGameField;
class XBGameObject;

// The credits: the scene file "credits.xml" centred across the window, the
// two partner logos hung on its "korlip" and "tandro" objects, and "back"
// to the main menu.
class XBWCredits : public engine::Layer {
  public:
    static XBWCredits* create();
    static engine::Scene* scene();
    ~XBWCredits() override;

    void onBackButton(XBGameObject* button);
    XBGameField* getField() const { return field; }

  private:
    XBWCredits();

    void hangLogo(const char* idd, const char* picture);
    // Moves "game credits" and its children by the centring offset.
    void centre(float contentWidth, float lift);

    XBGameField* field = nullptr; // a child of the layer
};

} // namespace vorn
