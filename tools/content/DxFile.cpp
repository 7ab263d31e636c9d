/*
 * Writes each asset's element as text when it is added and joins the elements at the end. The map
 * makes the output follow the names rather than the order of adding, and a second asset of the
 * same name leaves the first in place.
 */
#include "DxFile.h"

#include <cmath>
#include <sstream>

namespace content {

namespace {

std::string point(DxFile::Anchor anchor) {
    // The sign is changed after rounding to an integer, so an x of 0 is written as 0 and not -0.
    return std::to_string(-std::lround(anchor.x * 1000)) + "," + std::to_string(std::lround(anchor.y * 1000));
}

std::string value(const std::vector<DxFile::Anchor>& frames) {
    // One frame becomes a plain point; (0, 0) and (0.5, 1) become the array 0,0|-500,1000.
    if (frames.size() == 1) return "<p type=\"point\">" + point(frames[0]) + "</p>";
    std::string text = "<p type=\"array\" subtype=\"point\">";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (i) text += '|';
        text += point(frames[i]);
    }
    return text + "</p>";
}

} // namespace

bool DxFile::addAnimated(const std::string& asset, const std::vector<std::vector<Anchor>>& anims) {
    std::string element = "  <as n=\"" + asset + "\" m=\"1\">";
    for (const auto& frames : anims)
        element += value(frames);
    return entries_.emplace(asset, element + "</as>\n").second;
}

bool DxFile::addStill(const std::string& still, Anchor anchor) {
    return entries_.emplace(still, "  <as n=\"" + still + "\" m=\"0\">" + value({anchor}) + "</as>\n").second;
}

std::string DxFile::text() const {
    // The reader takes the document's first node as the root: no declaration ahead of it.
    std::string text = "<assets>\n";
    for (const auto& [name, element] : entries_)
        text += element;
    return text + "</assets>\n";
}

} // namespace content
