#pragma once

#include <SDL_ttf.h>

#include <optional>
#include <string>
#include <vector>

#include "Canvas.h"

namespace tinyxml2 {
class XMLElement;
}

namespace content {

// A map of one whole level, read from its compiled scene: every piece drawn
// where it stands at a quarter of a pixel a scene unit (bodies at their true
// size, the zones that catch or sense pale with a dashed edge, the keys tied
// to their cages, the waypoints' throws as arrows), inside the scenario's
// bounds with the fall line along the bottom, a title line above and a
// legend of the kinds of piece below.
class LevelMap {
  public:
    // How many pieces of one kind the level holds, named for the legend
    // ("3 spikes", "1 frog").
    struct Count {
        std::string text;
        bool everyLevel; // the hero's start and the exit house
    };

    // nullopt, with the reason in `error`, when the scene is not XML or has no
    // scenario with bounds.
    static std::optional<LevelMap> read(const std::string& scene, std::string& error);

    int parSeconds() const { return par; }
    // The bounds' size in scene units.
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    // The kinds the level holds, in the legend's order.
    std::vector<Count> counts() const;

    // The picture, titled `title`; the text needs `font`. nullopt, with the
    // reason in `error`, when it cannot be drawn.
    std::optional<Canvas> draw(const std::string& title, TTF_Font* font, std::string& error) const;

  private:
    struct Shape {
        bool circle = false;
        bool sensor = false;
        float x = 0, y = 0; // the centre, in the scene
        float w = 0, h = 0; // a circle's diameter in both
    };
    struct Piece {
        std::size_t kind = 0; // its row of the kinds' table
        float x = 0, y = 0;
        std::vector<Shape> shapes;
        int colour = 0;                                // a cage's blob
        float throwX = 0, throwY = 0;                  // a waypoint's
        std::optional<std::pair<float, float>> holder; // a key's cage
    };
    // A shape's box in picture pixels: left, top, width, height.
    struct Box {
        float x, y, w, h;
    };
    struct LegendEntry {
        std::size_t kind;
        std::string text;
        int x, y;
    };

    LevelMap() = default;
    void readObject(const tinyxml2::XMLElement* object, const std::optional<std::pair<float, float>>& holder);
    void readScript(const tinyxml2::XMLElement* script, Piece& piece);
    std::vector<std::size_t> kindCounts() const;

    std::vector<LegendEntry> legend(TTF_Font* font, int pictureWidth) const;
    std::string svg(int pictureWidth, int pictureHeight, const std::vector<LegendEntry>& entries) const;
    std::string pieceSvg(const Piece& piece) const;
    std::string shapeSvg(const Piece& piece, const Shape& shape) const;
    std::string symbolSvg(const Piece& piece) const;
    static std::string cageSvg(const Box& box, const char* blob, const char* bars);
    Box boxOf(const Shape& shape) const;
    std::string gridSvg() const;
    std::string fallLineSvg() const;
    float mapX(float x) const;
    float mapY(float y) const;
    int mapWidth() const;
    int mapHeight() const;

    std::vector<Piece> pieces;
    float left = 0, top = 0, right = 0, bottom = 0;
    int par = 0;
};

} // namespace content
