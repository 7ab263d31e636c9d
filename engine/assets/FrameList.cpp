/*
 * Converts a parsed plist of sprite frames into a FrameList. readFrameList takes the format number
 * from the metadata, gets the matching reader from readerForFormat and runs it on each entry of
 * "frames". The readers use small helpers that return false for a missing or malformed value,
 * which lets them reject a frame without a rectangle but fill in defaults for the rest. Faults
 * gather in one FaultLog, which writes its line when readFrameList returns.
 */
#include "engine/assets/FrameList.h"

#include <cmath>
#include <cstdlib>

#include "engine/assets/FaultLog.h"
#include "engine/core/Array.h"
#include "engine/core/Dictionary.h"
#include "engine/core/Values.h"

namespace engine {
namespace {

// Reads the numbers of a geometry string such as "{{1,2},{3,4}}"; true when
// there are exactly `count` of them.
bool readNumbers(const String* text, float* out, std::size_t count) {
    if (!text) return false;
    const char* cursor = text->getCString();
    std::size_t found = 0;
    while (*cursor) {
        // Braces, commas and spaces are all plain separators, so the nesting is not checked:
        // "1,2,3,4" reads the same as "{{1,2},{3,4}}".
        if (*cursor == '{' || *cursor == '}' || *cursor == ',' || *cursor == ' ') {
            ++cursor;
            continue;
        }
        char* end = nullptr;
        float value = std::strtof(cursor, &end);
        // Stops at text that is not a number, and at one number too many before it could be
        // written past the end of out.
        if (end == cursor || found == count) return false;
        out[found++] = value;
        cursor = end;
    }
    // With too few numbers out is already partly filled, so callers use it only on true.
    return found == count;
}

bool readRect(const Dictionary& frame, const char* key, Rect& rect) {
    float v[4];
    if (!readNumbers(frame.valueForKey(key), v, 4)) return false;
    rect = Rect(v[0], v[1], v[2], v[3]);
    return true;
}

bool readPoint(const Dictionary& frame, const char* key, Point& point) {
    float v[2];
    if (!readNumbers(frame.valueForKey(key), v, 2)) return false;
    point = Point(v[0], v[1]);
    return true;
}

bool readSize(const Dictionary& frame, const char* key, Size& size) {
    // A size is written as a pair of numbers just like a point, width first.
    Point p;
    if (!readPoint(frame, key, p)) return false;
    size = Size(p.x, p.y);
    return true;
}

// Plists write numbers as <integer>, <real> or sometimes <string>.
bool readNumber(const Dictionary& frame, const char* key, float& value) {
    // A missing key or an object of another type leaves value untouched, so a default set by the
    // caller survives.
    Object* object = frame.objectForKey(key);
    if (auto* number = dynamic_cast<Integer*>(object))
        value = static_cast<float>(number->getValue());
    else if (auto* real = dynamic_cast<Float*>(object))
        value = real->getValue();
    else if (auto* text = dynamic_cast<String*>(object))
        value = text->floatValue();
    else
        return false;
    return true;
}

bool readFlag(const Dictionary& frame, const char* key) {
    // For a missing key both casts give null and the flag reads as false.
    Object* object = frame.objectForKey(key);
    if (auto* flag = dynamic_cast<Bool*>(object)) return flag->getValue();
    if (auto* text = dynamic_cast<String*>(object)) return text->boolValue();
    return false;
}

bool readFormat0(const Dictionary& frame, FrameListEntry& entry) {
    float x, y, w, h, ox = 0, oy = 0, ow = 0, oh = 0;
    if (!readNumber(frame, "x", x) || !readNumber(frame, "y", y) || !readNumber(frame, "width", w) ||
        !readNumber(frame, "height", h))
        return false;
    // These four are optional: the results are ignored and the zeros set above stay when a key is
    // missing.
    readNumber(frame, "offsetX", ox);
    readNumber(frame, "offsetY", oy);
    readNumber(frame, "originalWidth", ow);
    readNumber(frame, "originalHeight", oh);
    entry.rect = Rect(x, y, w, h);
    entry.offset = Point(ox, oy);
    // Untrimmed frames may leave the original size out (or write 0).
    entry.originalSize = (ow == 0 || oh == 0) ? Size(w, h) : Size(std::fabs(ow), std::fabs(oh));
    return true;
}

bool readFormat1or2(const Dictionary& frame, FrameListEntry& entry) {
    if (!readRect(frame, "frame", entry.rect)) return false;
    // A missing or malformed offset becomes zero, and a missing source size becomes the size of
    // the rectangle, as for an untrimmed frame.
    if (!readPoint(frame, "offset", entry.offset)) entry.offset = {};
    if (!readSize(frame, "sourceSize", entry.originalSize)) entry.originalSize = entry.rect.size;
    entry.rotated = readFlag(frame, "rotated");
    return true;
}

bool readFormat3(const Dictionary& frame, FrameListEntry& entry) {
    // Same rules as readFormat1or2 under other key names, with a list of further names for the
    // frame added.
    if (!readRect(frame, "textureRect", entry.rect)) return false;
    if (!readPoint(frame, "spriteOffset", entry.offset)) entry.offset = {};
    if (!readSize(frame, "spriteSourceSize", entry.originalSize)) entry.originalSize = entry.rect.size;
    entry.rotated = readFlag(frame, "textureRotated");
    if (Array* aliases = frame.arrayForKey("aliases"))
        for (Object* alias : *aliases)
            if (auto* name = dynamic_cast<String*>(alias)) entry.aliases.push_back(name->str());
    return true;
}

using FrameReader = bool (*)(const Dictionary&, FrameListEntry&);

FrameReader readerForFormat(int format) {
    switch (format) {
    case 0:
        return readFormat0;
    case 1:
    case 2:
        return readFormat1or2;
    case 3:
        return readFormat3;
    default:
        // Tells readFrameList that the format is unknown; it then reports the number and gives up.
        return nullptr;
    }
}

int formatOf(const Dictionary* metadata) {
    // A list without metadata, or with no usable format entry in it, is read as format 0.
    if (!metadata) return 0;
    Object* format = metadata->objectForKey("format");
    if (auto* number = dynamic_cast<Integer*>(format)) return number->getValue();
    if (auto* text = dynamic_cast<String*>(format)) return text->intValue();
    return 0;
}

std::string textureNameOf(const Dictionary* metadata) {
    if (!metadata) return {};
    // The order matters: the first key that holds a non-empty name wins.
    for (const char* key : {"realTextureFileName", "textureFileName"})
        if (String* name = metadata->valueForKey(key); name && name->length() > 0) return name->str();
    return {};
}

} // namespace

bool readFrameList(const Dictionary& plist, const std::string& fileName, FrameList& list) {
    FaultLog faults("SpriteFrameCache", fileName);
    Dictionary* frames = plist.dictionaryForKey("frames");
    if (!frames) {
        faults.add("no \"frames\" dictionary");
        return false;
    }
    const Dictionary* metadata = plist.dictionaryForKey("metadata");
    int format = formatOf(metadata);
    FrameReader read = readerForFormat(format);
    if (!read) {
        faults.add("unsupported frame-list format " + std::to_string(format));
        return false;
    }
    // The list is first touched here, after both early returns, so a false result leaves it as it
    // was.
    list.textureFileName = textureNameOf(metadata);
    list.frames.reserve(frames->count());
    for (const Dictionary::Entry& item : *frames) {
        // A new entry for each frame, so that values from a frame that failed halfway do not reach
        // the next one.
        FrameListEntry entry;
        entry.name = item.first;
        auto* frame = dynamic_cast<Dictionary*>(item.second);
        if (!frame || !read(*frame, entry)) {
            faults.add("frame \"" + item.first + "\" has no readable rectangle");
            continue;
        }
        list.frames.push_back(std::move(entry));
    }
    // Dropped frames do not make the whole list fail, so the result is true even if none could be
    // read.
    return true;
}

} // namespace engine
