#include "game/ui/XBSteeringHintRow.h"

#include <algorithm>

#include "engine/scene/BitmapLabel.h"
#include "engine/scene/Node.h"
#include "vorn/display/XBMovicDisplay.h"
#include "vorn/widgets/XBText.h"

namespace vorn {

namespace {

// The space between two pieces, as a part of the row's height; two glyphs
// side by side (a pair of keys) stand closer.
constexpr float kGapPerHeight = 0.2f;
constexpr float kGlyphPairGapPerHeight = 0.08f;

engine::Node* makePiece(const XBHintPiece& piece) {
    if (piece.kind == XBHintPiece::Kind::Words)
        return engine::BitmapLabel::create(piece.text, XBText::kBitmapFont);
    XBMovicDisplay* glyph = XBMovicDisplay::create();
    glyph->setMainDisplay(piece.text.c_str(), false);
    return glyph;
}

} // namespace

XBSteeringHintRow::XBSteeringHintRow() : row(engine::Node::create()) { row->setCascadeOpacityEnabled(true); }

XBSteeringHintRow::~XBSteeringHintRow() = default;

void XBSteeringHintRow::show(XBSteering steering) {
    if (built && steering == shown) return;
    shown = steering;
    built = true;
    build();
}

// Every piece is centred on its place, so glyphs and words share one middle
// line whatever their heights.
void XBSteeringHintRow::build() {
    row->removeAllChildren();
    pieces = steeringHint(shown);
    std::vector<engine::Node*> nodes;
    float height = 0;
    for (const XBHintPiece& piece : pieces) {
        nodes.push_back(makePiece(piece));
        nodes.back()->setAnchorPoint(engine::Point(0.5f, 0.5f));
        height = std::max(height, nodes.back()->getContentSize().height);
    }
    std::vector<float> gaps; // before each piece after the first
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        bool pair =
            pieces[i - 1].kind == XBHintPiece::Kind::Glyph && pieces[i].kind == XBHintPiece::Kind::Glyph;
        gaps.push_back(height * (pair ? kGlyphPairGapPerHeight : kGapPerHeight));
    }
    naturalWidth = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        naturalWidth += nodes[i]->getContentSize().width + (i > 0 ? gaps[i - 1] : 0);
    float x = -naturalWidth / 2;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        float width = nodes[i]->getContentSize().width;
        if (i > 0) x += gaps[i - 1];
        nodes[i]->setPosition(x + width / 2, 0);
        row->addChild(nodes[i]);
        x += width;
    }
}

void XBSteeringHintRow::fitWithin(float width) {
    row->setScale(naturalWidth > width && naturalWidth > 0 ? width / naturalWidth : 1.0f);
}

} // namespace vorn
