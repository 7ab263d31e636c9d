/*
 * Turns one annotated SVG drawing into the plain SVG of a single animation frame. Reading keeps
 * the parsed document, the viewBox and the list of animations; after that the asset is only read
 * from, and each frame is built on a deep copy. Building removes the wz elements, drops and poses
 * parts, then expands the classed shapes into layers and strips the remaining metadata. The last
 * steps work on the printed text: the shade gradient is inserted and colours are replaced. A
 * drawing must have been read successfully before a frame is asked for.
 */
#include "ArtAsset.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace content {

namespace fs = std::filesystem;
using tinyxml2::XMLDocument;
using tinyxml2::XMLElement;

namespace {

constexpr const char* kOutlineColour = "#2a1f3d";
// The darker lower side of a "soft" shape: clear on its upper half, then the
// outline colour, faintly, over the lower side.
constexpr const char* kShadeDefs = "<defs><linearGradient id='wzShade' x1='0' y1='0' x2='0' y2='1'>"
                                   "<stop offset='0.48' stop-color='#2a1f3d' stop-opacity='0'/>"
                                   "<stop offset='0.78' stop-color='#2a1f3d' stop-opacity='0.2'/>"
                                   "<stop offset='1' stop-color='#2a1f3d' stop-opacity='0.3'/>"
                                   "</linearGradient></defs>";

// Writes four significant digits, so 0.123456 becomes 0.1235 and 1234.5678 becomes 1235.
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.4g", value);
    return text;
}

// A missing attribute counts as success and leaves x and y alone, so callers put their defaults
// there first. Anything other than exactly two numbers gives false, also without touching them.
bool readPoint(const XMLElement& element, const char* attribute, double& x, double& y) {
    const char* text = element.Attribute(attribute);
    if (!text) return true;
    std::vector<double> values;
    if (!parseNumbers(text, values) || values.size() != 2) return false;
    x = values[0], y = values[1];
    return true;
}

// "1", "1:0-5", "*:3", several separated by commas.
bool shownIn(const char* rule, int anim, int frame) {
    std::istringstream parts(rule);
    for (std::string part; std::getline(parts, part, ',');) {
        std::size_t colon = part.find(':');
        std::string which = part.substr(0, colon);
        // A star fits any animation, and also the still, for which poseTree passes -1; a plain
        // number such as "1" therefore hides the part in a still.
        if (which != "*" && (which.empty() || std::atoi(which.c_str()) != anim)) continue;
        if (colon == std::string::npos) return true;
        std::string range = part.substr(colon + 1);
        std::size_t dash = range.find('-');
        int first = std::atoi(range.c_str());
        // Without a dash the range is a single frame: "*:3" gives first and last 3. "1:0-5" gives
        // 0 and 5, both ends included.
        int last = dash == std::string::npos ? first : std::atoi(range.c_str() + dash + 1);
        if (frame >= first && frame <= last) return true;
    }
    return false;
}

// Lists the tree in document order, each parent before its children. The list is a snapshot, so
// groups added while it is being worked through are not visited.
void allElements(XMLElement* element, std::vector<XMLElement*>& out) {
    for (XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        out.push_back(child);
        allElements(child, out);
    }
}

// The leftmost entry of an SVG transform list is applied last, so the new transform acts on the
// element after its own, in the coordinates of its parent.
void prependTransform(XMLElement& element, const std::string& transform) {
    const char* old = element.Attribute("transform");
    element.SetAttribute("transform", (transform + (old ? std::string(" ") + old : "")).c_str());
}

void pose(XMLElement& element, const Motion::Pose& pose) {
    double px = 0, py = 0;
    readPoint(element, "wz:pivot", px, py);
    // Read from the right, this moves the pivot to the origin, scales, rotates and moves it back
    // together with the offset. With pivot 10 20 and move 3 0 the list starts with translate(13
    // 20) and ends with translate(-10 -20), so the pivot itself lands on 13 20.
    std::string transform = "translate(" + number(pose.moveX + px) + " " + number(pose.moveY + py) +
                            ") rotate(" + number(pose.rotate) + ") scale(" + number(pose.scaleX) + " " +
                            number(pose.scaleY) + ") translate(" + number(-px) + " " + number(-py) + ")";
    prependTransform(element, transform);
    // The opacity written in the drawing is replaced only when the motion fades this element;
    // otherwise it stays.
    if (pose.faded) element.SetAttribute("opacity", number(pose.opacity).c_str());
}

void outlineStroke(XMLElement& element, double width) {
    element.SetAttribute("stroke", kOutlineColour);
    element.SetAttribute("stroke-width", number(width * element.DoubleAttribute("wz:w", 1.0)).c_str());
    element.SetAttribute("stroke-linejoin", "round");
    element.SetAttribute("stroke-linecap", "round");
}

void dropMetadataAttributes(XMLElement& element) {
    // The names are copied first, because deleting an attribute during the walk would pull the
    // list out from under it.
    std::vector<std::string> names;
    for (const tinyxml2::XMLAttribute* a = element.FirstAttribute(); a; a = a->Next())
        if (std::strncmp(a->Name(), "wz:", 3) == 0) names.push_back(a->Name());
    for (const std::string& name : names)
        element.DeleteAttribute(name.c_str());
}

// Makes one layer of a shape, not yet placed in the tree. The id and opacity are left to the
// surrounding group: an id must not occur twice, and fading each layer by itself would let the
// lower ones show through. The transform stays, so every layer follows the pose.
XMLElement* copyOf(XMLElement& element, XMLDocument& document) {
    XMLElement* copy = element.DeepClone(&document)->ToElement();
    copy->DeleteAttribute("id");
    copy->DeleteAttribute("class");
    copy->DeleteAttribute("opacity");
    dropMetadataAttributes(*copy);
    return copy;
}

// A small light ellipse up-left on a circle or ellipse.
XMLElement* highlightOf(const XMLElement& shape, XMLDocument& document) {
    bool circle = std::strcmp(shape.Name(), "circle") == 0;
    double cx = shape.DoubleAttribute("cx"), cy = shape.DoubleAttribute("cy");
    double rx = circle ? shape.DoubleAttribute("r") : shape.DoubleAttribute("rx");
    double ry = circle ? rx : shape.DoubleAttribute("ry");
    // SVG y grows downward, so subtracting moves the spot up and left. A circle at 50,50 with
    // radius 20 gets its highlight at 42.4,41 with radii 5.6 and 3.4.
    double hx = cx - 0.38 * rx, hy = cy - 0.45 * ry;
    XMLElement* light = document.NewElement("ellipse");
    light->SetAttribute("cx", number(hx).c_str());
    light->SetAttribute("cy", number(hy).c_str());
    light->SetAttribute("rx", number(0.28 * rx).c_str());
    light->SetAttribute("ry", number(0.17 * ry).c_str());
    light->SetAttribute("fill", "#ffffff");
    light->SetAttribute("fill-opacity", "0.55");
    // The shape's transform comes first in the list, so the tilt by -30 degrees happens in the
    // shape's own space and the spot then moves with the shape.
    const char* old = shape.Attribute("transform");
    light->SetAttribute(
        "transform",
        ((old ? std::string(old) + " " : "") + "rotate(-30 " + number(hx) + " " + number(hy) + ")").c_str());
    return light;
}

// Replaces a "soft" or "flat" shape by a group of its layers, in place.
void expandShape(XMLElement& shape, XMLDocument& document, double outline, bool soft) {
    XMLElement* group = document.NewElement("g");
    if (const char* id = shape.Attribute("id")) group->SetAttribute("id", id);
    if (const char* opacity = shape.Attribute("opacity")) group->SetAttribute("opacity", opacity);
    shape.Parent()->InsertAfterChild(&shape, group);
    // Later children are painted over earlier ones, which fixes the order: base colour, shade,
    // highlight, and the outline on top.
    XMLElement* base = copyOf(shape, document);
    base->SetAttribute("stroke", "none");
    group->InsertEndChild(base);
    if (soft) {
        XMLElement* shade = copyOf(shape, document);
        shade->SetAttribute("fill", "url(#wzShade)");
        shade->SetAttribute("stroke", "none");
        // The gradient's stops carry their own opacity, and a fill-opacity taken from the shape
        // would weaken them further.
        shade->DeleteAttribute("fill-opacity");
        group->InsertEndChild(shade);
        if (!std::strcmp(shape.Name(), "circle") || !std::strcmp(shape.Name(), "ellipse"))
            group->InsertEndChild(highlightOf(shape, document));
    }
    XMLElement* line = copyOf(shape, document);
    line->SetAttribute("fill", "none");
    // copyOf has already dropped wz:w from the layer, so the factor is read from the shape here
    // and is not applied a second time inside outlineStroke.
    outlineStroke(*line, outline * shape.DoubleAttribute("wz:w", 1.0));
    group->InsertEndChild(line);
    // The shape goes last, since the layers are copied from it; the caller must not use the
    // element afterwards.
    shape.Parent()->DeleteChild(&shape);
}

// Splits words such as "#ff6f91=#6fd1ff" at the equals sign and appends the pairs. A word with no
// equals sign, or with nothing before or after it, is refused, so the text searched for is never
// empty. No attribute means no pairs and is not an error.
bool readRecolor(const char* text, std::vector<std::pair<std::string, std::string>>& pairs) {
    if (!text) return true;
    std::istringstream words(text);
    for (std::string word; words >> word;) {
        std::size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0 || equals + 1 == word.size()) return false;
        pairs.emplace_back(word.substr(0, equals), word.substr(equals + 1));
    }
    return true;
}

// Drops the parts not shown in this frame and poses the moving ones.
void poseTree(XMLElement& parent, const ArtAsset::Anim* anim, int frame) {
    for (XMLElement* child = parent.FirstChildElement(); child;) {
        // The sibling is fetched before the child may be deleted.
        XMLElement* next = child->NextSiblingElement();
        const char* rule = child->Attribute("wz:show");
        if (rule && !shownIn(rule, anim ? anim->showAs : -1, frame)) {
            parent.DeleteChild(child);
        } else {
            const char* id = child->Attribute("id");
            // Motions find their element by id, so this has to run before expandShape moves ids
            // onto the groups.
            if (anim && id && anim->motion.moves(id)) pose(*child, anim->motion.poseAt(id, frame));
            poseTree(*child, anim, frame);
        }
        child = next;
    }
}

} // namespace

ArtAsset::ArtAsset() : document_(std::make_unique<XMLDocument>()) {}
// Defined here, where XMLDocument is a complete type, as the unique_ptr needs that to delete it.
ArtAsset::~ArtAsset() = default;

// Returns false in every case, so a caller can report and leave in one statement.
bool ArtAsset::fail(const std::string& reason) const {
    std::fprintf(stderr, "content: %s: %s\n", path_.c_str(), reason.c_str());
    return false;
}

bool ArtAsset::read(const fs::path& path) {
    // Set before anything can go wrong, because fail prints it.
    path_ = path;
    name_ = path.stem().string();
    if (document_->LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) return fail(document_->ErrorStr());
    XMLElement* root = document_->RootElement();
    if (!root || std::strcmp(root->Name(), "svg") != 0) return fail("the root is not <svg>");
    std::vector<double> box;
    // Width and height must be above zero, since anchors are later worked out by dividing by them.
    if (!parseNumbers(root->Attribute("viewBox"), box) || box.size() != 4 || box[2] <= 0 || box[3] <= 0)
        return fail("no viewBox=\"LEFT TOP WIDTH HEIGHT\"");
    std::copy(box.begin(), box.end(), viewBox_);
    for (XMLElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        std::string kind = child->Name();
        if (kind == "wz:still" && !readPoint(*child, "origin", stillOriginX_, stillOriginY_))
            return fail("wz:still origin is not \"X Y\"");
        if (kind != "wz:anim") continue;
        int index = child->IntAttribute("index", -1);
        if (const char* like = child->Attribute("like")) {
            auto source = std::find_if(anims_.begin(), anims_.end(),
                                       [&](const Anim& a) { return a.index == std::atoi(like); });
            if (source == anims_.end())
                return fail("wz:anim like=\"" + std::string(like) + "\": no such animation before it");
            // Frames, origin, hold, motion and showAs come from the source. With index 1 and like
            // 0, showAs stays 0, so wz:show rules written for animation 0 apply to the copy too.
            Anim copy = *source;
            copy.index = index;
            // New pairs are added behind those inherited from the source, so a copy of a
            // recoloured animation applies the earlier pairs first.
            if (!readRecolor(child->Attribute("recolor"), copy.recolor))
                return fail("wz:anim recolor is \"#FROM=#TO …\"");
            anims_.push_back(std::move(copy));
            continue;
        }
        // The index is given twice: once as the animation's own number and once as showAs. A hold
        // below 1 is raised to 1, because frameSvg divides by it.
        Anim anim{index,
                  child->IntAttribute("frames", 0),
                  0,
                  0,
                  {},
                  index,
                  std::max(1, child->IntAttribute("hold", 1)),
                  {}};
        if (anim.index < 0 || anim.frames < 1) return fail("wz:anim needs index >= 0 and frames >= 1");
        for (const Anim& other : anims_)
            if (other.index == anim.index)
                return fail("two wz:anim with index " + std::to_string(anim.index));
        if (!readPoint(*child, "origin", anim.originX, anim.originY))
            return fail("wz:anim origin is not \"X Y\"");
        std::string error;
        if (!anim.motion.read(*child, error)) return fail(error);
        anims_.push_back(std::move(anim));
    }
    return true;
}

std::string ArtAsset::frameSvg(const Anim* anim, int frame, double outline, const Window* window) const {
    // Rounds down to the first frame of the held pose: with a hold of 4, frames 4 to 7 are all
    // drawn as 4. The wz:show rules see the rounded frame as well.
    if (anim) frame = frame / anim->hold * anim->hold;
    // The parsed document has to stay untouched for the frames still to come, as the steps below
    // delete and rewrite elements.
    XMLDocument copy;
    document_->DeepCopy(&copy);
    XMLElement* root = copy.RootElement();
    // The window's left edge counts from the left of the drawing, and the height stays whole. A
    // viewBox of -50 0 200 80 with a window of 20 and 60 becomes -30 0 60 80.
    if (window)
        root->SetAttribute("viewBox", (number(viewBox_[0] + window->left) + " " + number(viewBox_[1]) + " " +
                                       number(window->width) + " " + number(viewBox_[3]))
                                          .c_str());
    for (XMLElement* child = root->FirstChildElement(); child;) {
        XMLElement* next = child->NextSiblingElement();
        if (std::strncmp(child->Name(), "wz:", 3) == 0) root->DeleteChild(child);
        child = next;
    }
    poseTree(*root, anim, frame);
    std::vector<XMLElement*> elements;
    allElements(root, elements);
    for (XMLElement* element : elements) {
        const char* cls = element->Attribute("class");
        std::string kind = cls ? cls : "";
        if (kind == "soft" || kind == "flat") {
            expandShape(*element, copy, outline, kind == "soft");
            // The element no longer exists after expandShape, so nothing below may touch it.
            continue;
        }
        if (kind == "line") {
            // The width factor wz:w is still on the element at this point, so the metadata must be
            // dropped only afterwards.
            outlineStroke(*element, outline);
            if (!element->Attribute("fill")) element->SetAttribute("fill", "none");
            element->DeleteAttribute("class");
        }
        dropMetadataAttributes(*element);
    }
    dropMetadataAttributes(*root);
    tinyxml2::XMLPrinter printer(nullptr, true);
    copy.Print(&printer);
    std::string svg = printer.CStr();
    // The shade gradient goes first inside <svg ...>.
    std::size_t open = svg.find('>', svg.find("<svg"));
    svg.insert(open + 1, kShadeDefs);
    // The pairs run one after another over the whole text, gradient and outline included, so a
    // later pair also catches what an earlier one wrote: #111=#222 followed by #222=#333 turns
    // both into #333. Each search goes on behind the inserted colour, which keeps a replacement
    // that contains the searched text from looping forever.
    if (anim)
        for (const auto& [from, to] : anim->recolor)
            for (std::size_t at = svg.find(from); at != std::string::npos;
                 at = svg.find(from, at + to.size()))
                svg.replace(at, from.size(), to);
    return svg;
}

} // namespace content
