#pragma once

#include "engine/scene/Scene.h"

namespace engine {
class Layer;
class Node;
class Sprite;
} // namespace engine

namespace vorn {

class XBButton;
class XBGameField;
class XBGameObject;

// Pieces the menu scenes share. Whatever a scene file or the data fails to
// provide is one log line naming it, and the scene goes on without it.

// Every scene change between menus and levels fades through black for this long.
inline constexpr float kSceneFadeSeconds = 1.5f;
// Replaces the running scene through the fade.
void fadeToScene(engine::Scene* scene);

// A new scene holding `layer` as its only child.
engine::Scene* sceneWith(engine::Layer* layer);

// The menu background "main_menu_bg.jpg", added to `layer` at `z` and placed
// by `placeMenuBackground`; nullptr when the picture is missing (logged).
engine::Sprite* addMenuBackground(engine::Node* layer, int z);
// From the bottom-left corner, stretched to the window's width over the
// design width; where that leaves part of the frame bare (the bands beyond
// the shapes the layouts are drawn for, a phone window narrower than the
// picture's shape) it grows until it covers the whole frame.
void placeMenuBackground(engine::Sprite* background);
// A backdrop (a colour layer) over the whole frame, bands included.
void coverFrame(engine::Node* backdrop);

// Moves a field object and each of its child objects by (dx, dy).
void moveObjectAndChildren(XBGameObject* object, float dx, float dy);

// A plain field added to `layer` at z 1, loaded from "<name>-ipad.xml" on
// tablets or "<name>.xml" on phones.
XBGameField* addMenuField(engine::Node* layer, const char* name);

// The field's object with that idd; none is logged as missing from `owner`.
XBGameObject* findMenuObject(XBGameField* field, const char* idd, const char* owner);
// The same for an object that must be a button.
XBButton* findMenuButton(XBGameField* field, const char* idd, const char* owner);

// Whether the game runs the tablet layout.
bool isTabletLayout();
// The window's width in points.
float windowWidth();

} // namespace vorn
