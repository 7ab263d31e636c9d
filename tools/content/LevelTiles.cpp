#include "LevelTiles.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace content {

namespace {

// The plank's top edge lies this far below the top of its cell.
constexpr float kPlankInset = 8;
// Less than this much of a cell left over needs no column of its own.
constexpr float kLeftOver = 0.5f;

using ColumnTiles = std::vector<std::pair<int, int>>; // (row, tile) from the top row down

// The columns that cover x1..x2 with their top row at y, each filled by
// `tilesOf(index, count)`.
template <class TilesOf> std::vector<TileRun> tiled(float x1, float x2, float y, TilesOf tilesOf) {
    float width = x2 - x1;
    int whole = std::max(1, static_cast<int>(std::floor(width / kTileCell)));
    bool partial = width - static_cast<float>(whole) * kTileCell > kLeftOver;
    int count = whole + (partial ? 1 : 0);
    std::vector<TileRun> runs{{x1, y, {}}};
    if (partial) runs.push_back({x2 - kTileCell, y, {}});
    for (int index = 0; index < count; ++index) {
        TileRun& run = index < whole ? runs.front() : runs.back();
        int column = index < whole ? index : 0;
        for (auto [row, tile] : tilesOf(index, count))
            run.cells.push_back({column, row, tile});
    }
    return runs;
}

int grassTile(int index, int count, GroundEnds ends) {
    if (index == 0 && ends.left) return kGrassLeftEnd;
    if (index == count - 1 && ends.right) return kGrassRightEnd;
    return index % 5 == 2 ? kGrassFlowers : kGrassTop;
}

// Stones scattered over the earth without a visible repeat.
int earthTile(int index, int depthRow) { return (index * 5 + depthRow * 3) % 7 == 0 ? kEarthStones : kEarth; }

} // namespace

std::vector<TileRun> groundTiles(float x1, float x2, float top, float depth, GroundEnds ends) {
    int rows = std::max(1, static_cast<int>(std::ceil(depth / kTileCell)));
    return tiled(x1, x2, top, [rows, ends](int index, int count) {
        ColumnTiles tiles{{0, grassTile(index, count, ends)}};
        for (int depthRow = 1; depthRow < rows; ++depthRow)
            tiles.emplace_back(-depthRow, earthTile(index, depthRow));
        return tiles;
    });
}

std::vector<TileRun> platformTiles(float x1, float x2, float top) {
    return tiled(x1, x2, top + kPlankInset, [](int, int) { return ColumnTiles{{0, kPlank}}; });
}

} // namespace content
