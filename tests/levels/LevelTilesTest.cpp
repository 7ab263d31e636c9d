// The forest tiles of ground and platforms: drawn edge to edge over the piece
// whatever its width, grass ends at its sides, earth down to its depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "LevelTiles.h"

namespace {

using content::kTileCell;
using content::TileRun;

// Starts inside out, so the first cell sets all four sides through min and max. Without cells the
// infinities stay and fail the comparisons with a piece's edges.
struct Extent {
    float left = INFINITY, right = -INFINITY, top = -INFINITY, bottom = INFINITY;
};

Extent extentOf(const std::vector<TileRun>& runs) {
    Extent extent;
    for (const TileRun& run : runs)
        for (const content::TileCell& cell : run.cells) {
            // A run's x and y are the top left corner of its cell at column 0, row 0. Heights grow
            // upward, so rows further down are negative and a cell reaches from y down to y -
            // kTileCell.
            float x = run.x + static_cast<float>(cell.column) * kTileCell;
            float y = run.y + static_cast<float>(cell.row) * kTileCell;
            extent.left = std::min(extent.left, x);
            extent.right = std::max(extent.right, x + kTileCell);
            extent.top = std::max(extent.top, y);
            extent.bottom = std::min(extent.bottom, y - kTileCell);
        }
    return extent;
}

// The tile of each top cell, left to right.
std::vector<int> topRow(const std::vector<TileRun>& runs) {
    // Paired with x so that sorting puts the cells in order from left to right, whichever run they
    // come from.
    std::vector<std::pair<float, int>> cells;
    for (const TileRun& run : runs)
        for (const content::TileCell& cell : run.cells)
            if (cell.row == 0)
                cells.emplace_back(run.x + static_cast<float>(cell.column) * kTileCell, cell.tile);
    std::sort(cells.begin(), cells.end());
    std::vector<int> tiles;
    for (const auto& [x, tile] : cells)
        tiles.push_back(tile);
    return tiles;
}

// A piece as groundTiles takes it, with the columns and rows of cells it must be filled with.
struct GroundCase {
    float x1, x2, top, depth;
    std::size_t columns, rows;
};

class GroundTilesTest : public testing::TestWithParam<GroundCase> {};

TEST_P(GroundTilesTest, CoverThePieceEdgeToEdgeWithGrassOnTop) {
    const GroundCase& piece = GetParam();
    std::vector<TileRun> runs = content::groundTiles(piece.x1, piece.x2, piece.top, piece.depth);
    Extent extent = extentOf(runs);
    EXPECT_FLOAT_EQ(extent.left, piece.x1);
    EXPECT_FLOAT_EQ(extent.right, piece.x2);
    EXPECT_FLOAT_EQ(extent.top, piece.top);
    // The earth reaches at least the full depth but less than one cell beyond it: a depth of 364
    // takes six rows of 62.5, down to 375.
    EXPECT_LE(extent.bottom, piece.top - piece.depth);
    EXPECT_GT(extent.bottom, piece.top - piece.depth - kTileCell);

    std::vector<int> grass = topRow(runs);
    // front() and back() need a filled row, so a wrong count ends the test here.
    ASSERT_EQ(grass.size(), piece.columns);
    EXPECT_EQ(grass.front(), content::kGrassLeftEnd);
    EXPECT_EQ(grass.back(), content::kGrassRightEnd);
    // Written as i + 1 < size because size() - 1 would wrap around for an empty row. Both ends are
    // left out, having been checked above.
    for (std::size_t i = 1; i + 1 < grass.size(); ++i)
        EXPECT_TRUE(grass[i] == content::kGrassTop || grass[i] == content::kGrassFlowers) << i;

    std::size_t cells = 0;
    std::set<int> below;
    for (const TileRun& run : runs)
        for (const content::TileCell& cell : run.cells) {
            ++cells;
            if (cell.row < 0) below.insert(cell.tile);
        }
    // The whole rectangle is filled, 8 * 6 = 48 cells in the first case.
    EXPECT_EQ(cells, piece.columns * piece.rows);
    for (int tile : below)
        EXPECT_TRUE(tile == content::kEarth || tile == content::kEarthStones) << tile;
}

// A cell is 62.5 units wide, 500 / 8. From 900 to 1500 nine cells end at 1462.5, so the tenth has
// to start at 1437.5, overlapping the ninth by 25, to end exactly at 1500. Depths round up too:
// 424 is 6.8 cells and takes 7 rows, 64 is just over one and takes 2.
INSTANTIATE_TEST_SUITE_P(Widths, GroundTilesTest,
                         testing::Values(GroundCase{0, 500, 0, 364, 8, 6}, // whole cells
                                         GroundCase{900, 1500, 60, 424, 10,
                                                    7}, // 9.6 cells: one more at the end
                                         GroundCase{-100, 30, 0, 64, 3, 2})); // 2.08 cells

// Ground that runs out of the level at a side has plain grass there, the
// other side still ends.
TEST(GroundEndsTest, ASideAtTheLevelsEdgeHasNoEnd) {
    // The flags say whether the left and the right side have an end, in that order.
    std::vector<int> grass = topRow(content::groundTiles(0, 500, 0, 64, {false, true}));
    EXPECT_TRUE(grass.front() == content::kGrassTop || grass.front() == content::kGrassFlowers);
    EXPECT_EQ(grass.back(), content::kGrassRightEnd);
    grass = topRow(content::groundTiles(0, 500, 0, 64, {true, false}));
    EXPECT_EQ(grass.front(), content::kGrassLeftEnd);
    EXPECT_TRUE(grass.back() == content::kGrassTop || grass.back() == content::kGrassFlowers);
}

TEST(PlatformTilesTest, PlanksSpanThePlatformWithTheirTopAtItsTop) {
    std::vector<TileRun> runs = content::platformTiles(1700, 1950, 120);
    std::vector<int> planks = topRow(runs);
    // 250 units are exactly four cells, so no plank overlaps another, and the ends are planks like
    // the rest.
    EXPECT_EQ(planks, std::vector<int>(4, content::kPlank));
    Extent extent = extentOf(runs);
    EXPECT_FLOAT_EQ(extent.left, 1700);
    EXPECT_FLOAT_EQ(extent.right, 1950);
    // The plank is drawn 8 units below the top of its cell.
    EXPECT_FLOAT_EQ(extent.top, 128);
}

} // namespace
