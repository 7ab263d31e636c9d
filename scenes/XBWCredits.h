#pragma once

#include "scenes/XBWLayer.h"

namespace engine {
class ColorLayer;
class Scene;
class Sprite;
} // namespace engine

namespace vorn {

class XBGameField;
class XBGameObject;

// The credits: the scene file "credits.xml" centred across the window, the
// two partner logos hung on its "korlip" and "tandro" objects, and "back"
// to the main menu.
class XBWCredits : public XBWLayer {
  public:
    static XBWCredits* create();
    static engine::Scene* scene();
    ~XBWCredits() override;

    void onBackButton(XBGameObject* button);
    XBGameField* getField() const { return field; }

  private:
    XBWCredits();

    void hangLogo(const char* idd, const char* picture);
    // Lifts "game credits" and its children once.
    void lift(float height);
    // Keeps them centred across the window.
    void layOut() override;

    XBGameField* field = nullptr;         // a child of the layer
    engine::Sprite* background = nullptr; // a child of the layer
    engine::ColorLayer* black = nullptr;  // a child of the layer
    XBGameObject* credits = nullptr;      // an object of the field
    float contentWidth = 0;
    float centredBy = 0; // how far the content has been moved right
};

} // namespace vorn
