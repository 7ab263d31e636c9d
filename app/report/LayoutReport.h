#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Geometry.h"

namespace app {

// A button on screen as the run report gives it: in window pixels (the
// drawable's), origin top left.
struct ButtonPlace {
    std::string scene; // the class of the scene's layer
    std::string id;    // the button's idd
    engine::Rect rect;
    // Drawn: it and every node above it shown, and some of it inside the
    // window and inside any scroll view holding it.
    bool visible = false;
    // Where the focus of keys and pads shows now (none while it is hidden).
    bool focused = false;
};

// The buttons of the running scene's fields (a menu's, a level's with its
// interface and open windows), in tree order and then registry order.
std::vector<ButtonPlace> shownButtons();

// { "window": { "width", "height" }, "buttons": [ { "scene", "id", "x", "y", "w", "h", "visible",
// "focused" } ] }: the window's drawable size in pixels and shownButtons().
nlohmann::json layoutJson();

} // namespace app
