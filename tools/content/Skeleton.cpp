/*
 * Writes every skeleton XML once per profile, with its lengths scaled for that profile. readSet
 * runs first, because the pivots it measures from the part pictures are needed by each skeleton
 * file. buildSkeletons then loads a file once and has forProfile make a changed copy for each
 * profile, leaving the loaded document as it was. The first failure ends the run, and files
 * written before it stay.
 */
#include "Skeleton.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

#include "ArtAsset.h"
#include "Output.h"
#include "Source.h"

namespace content {

namespace fs = std::filesystem;
using tinyxml2::XMLElement;

namespace {

struct Pivot {
    double x, y;
};

struct SkeletonSet {
    // Output folder and the factor its lengths are multiplied by.
    std::vector<std::pair<std::string, double>> profiles;
    std::map<std::string, Pivot> pivots; // picture name -> its origin from the top-left corner, units
};

bool readSet(const fs::path& content, SkeletonSet& set) {
    Source source;
    if (!source.read(content / "skeletons" / "set.txt")) return false;
    for (const SourceLine& line : source.lines()) {
        if (line.words[0] == "profile") {
            double points = 0;
            if (!source.expectWords(line, 2) || !source.number(line, 2, points)) return false;
            set.profiles.emplace_back(line.words[1], points);
        } else if (line.words[0] == "parts") {
            if (!source.expectWords(line, 1)) return false;
            std::error_code error;
            // A folder that cannot be opened sets the error and gives an empty range, so the error
            // is looked at after the loop.
            for (const auto& entry : fs::directory_iterator(content / line.words[1], error)) {
                if (entry.path().extension() != ".svg") continue;
                ArtAsset part;
                if (!part.read(entry.path())) return false;
                // The origin is in the SVG's own coordinates, so the viewBox corner is taken off:
                // a box starting at -10 with its origin at 5 gives a pivot of 15. A part whose
                // name was seen before replaces the earlier pivot.
                set.pivots[part.name()] = {part.stillOriginX() - part.viewBox()[0],
                                           part.stillOriginY() - part.viewBox()[1]};
            }
            if (error) return source.fail(line, "cannot list " + line.words[1]);
        } else {
            return source.fail(line, "unknown statement \"" + line.words[0] + "\"");
        }
    }
    return true;
}

// An absent attribute stays absent. An x of 10 at factor 0.675 is written as 6.75.
void scaleAttribute(XMLElement& element, const char* name, double factor) {
    if (const tinyxml2::XMLAttribute* attribute = element.FindAttribute(name)) {
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", attribute->DoubleValue() * factor);
        element.SetAttribute(name, text);
    }
}

// Goes down through all elements, matching or not, so nested ones are found at any depth, a parent
// before its children.
void allBones(XMLElement* element, std::vector<XMLElement*>& out) {
    for (XMLElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!std::strcmp(child->Name(), "b") || !std::strcmp(child->Name(), "f")) out.push_back(child);
        allBones(child, out);
    }
}

// The file for one profile: pivots filled in, lengths in points.
std::string forProfile(const tinyxml2::XMLDocument& source, const SkeletonSet& set, double points) {
    tinyxml2::XMLDocument copy;
    // Scaling changes attributes in place, so working on the source itself would multiply one
    // profile's factor into the next.
    source.DeepCopy(&copy);
    std::vector<XMLElement*> elements;
    allBones(copy.RootElement(), elements);
    for (XMLElement* element : elements) {
        const XMLElement* display = element->FirstChildElement("d");
        // A pivot written in the file wins over the picture's. The check looks at the first "d"
        // child and passes over one marked as an armature.
        if (display && !element->Attribute("pX") && !display->IntAttribute("isArmature")) {
            auto pivot = set.pivots.find(display->Attribute("name") ? display->Attribute("name") : "");
            if (pivot != set.pivots.end()) {
                element->SetAttribute("pX", pivot->second.x);
                element->SetAttribute("pY", pivot->second.y);
            }
        }
        // This must follow the pivot lookup: the pivots are in units too, and are scaled here with
        // the rest.
        for (const char* length : {"x", "y", "pX", "pY"})
            scaleAttribute(*element, length, points);
    }
    tinyxml2::XMLPrinter printer;
    copy.Print(&printer);
    return printer.CStr();
}

} // namespace

bool buildSkeletons(const fs::path& content, const fs::path& data) {
    std::error_code error;
    // Without a set file there is nothing to build, which counts as success.
    if (!fs::exists(content / "skeletons" / "set.txt", error)) return true;
    SkeletonSet set;
    if (!readSet(content, set)) return false;
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(content / "skeletons", error))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    // Directory order is unspecified; sorting makes the order of work and messages repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        tinyxml2::XMLDocument document;
        if (document.LoadFile(file.c_str()) != tinyxml2::XML_SUCCESS || !document.RootElement()) {
            std::fprintf(stderr, "content: %s: %s\n", file.c_str(), document.ErrorStr());
            return false;
        }
        for (const auto& [folder, points] : set.profiles)
            if (!writeText(forProfile(document, set, points), data / folder / file.filename())) return false;
        std::printf("content: %s -> */%s\n", file.c_str(), file.filename().c_str());
    }
    return true;
}

} // namespace content
