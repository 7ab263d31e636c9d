#pragma once

#include <vector>

namespace content {

// The forest tile set ("forest.plist"): a tile fills a square cell of this many
// scene units (a tile map's tileW of 50 drawn 1.25 times apart) and is placed
// by its top-left corner; rows grow upwards.
constexpr float kTileCell = 62.5f;
constexpr int kTileW = 50;

enum ForestTile : int {
    kGrassTop = 0,
    kEarth = 1,
    kGrassLeftEnd = 2,
    kGrassRightEnd = 3,
    kEarthStones = 4,
    kPlank = 5,
    kGrassFlowers = 7,
};

struct TileCell {
    int column, row, tile;
};

// Tiles on the grid of one origin: one tile map object at (x, y).
struct TileRun {
    float x, y;
    std::vector<TileCell> cells;
};

// Which sides of a block of ground end in the level: its grass gets an end
// there. A side at the level's edge runs on past the view and has none.
struct GroundEnds {
    bool left = true, right = true;
};

// The tiles that draw a block from x1 to x2, edge to edge: whole cells from
// x1, and where the width is no whole number of cells, one more column ending
// at x2 (overlapping its neighbour). Ground is grass over earth, `depth` deep
// below `top`; a one-way platform is a row of planks whose top is `top`.
std::vector<TileRun> groundTiles(float x1, float x2, float top, float depth, GroundEnds ends = {});
std::vector<TileRun> platformTiles(float x1, float x2, float top);

} // namespace content
