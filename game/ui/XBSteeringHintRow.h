#pragma once

#include <vector>

#include "engine/core/Ptr.h"
#include "game/world/XBSteering.h"

namespace engine {
class Node;
} // namespace engine

namespace vorn {

// The HUD's steering hint drawn: the pieces of `steeringHint` in one row,
// glyphs of the interface art and words of the bitmap font on one middle
// line, the row centred on its node's position. The node fades as one (its
// opacity reaches every piece) and is scaled down, never up, to keep within
// the width it is given.
class XBSteeringHintRow {
  public:
    XBSteeringHintRow();
    ~XBSteeringHintRow();
    XBSteeringHintRow(const XBSteeringHintRow&) = delete;
    XBSteeringHintRow& operator=(const XBSteeringHintRow&) = delete;

    engine::Node* getNode() const { return row.get(); }
    // Builds the row for this way of steering (nothing when it shows it already).
    void show(XBSteering steering);
    XBSteering getShown() const { return shown; }
    const std::vector<XBHintPiece>& getPieces() const { return pieces; }
    // The row's width at full size, in design points.
    float getNaturalWidth() const { return naturalWidth; }
    void fitWithin(float width);

  private:
    void build();

    engine::Ptr<engine::Node> row;
    XBSteering shown = XBSteering::TapCircles;
    std::vector<XBHintPiece> pieces;
    float naturalWidth = 0;
    bool built = false;
};

} // namespace vorn
